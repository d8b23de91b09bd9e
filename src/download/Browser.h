#pragma once
// The embedded browser on the browser window, as the batch drives it.
// Every operation may throw StepError; Title() gives nullopt while there is no
// document (the read fails).
#include <optional>
#include <string>

#include "download/LoginScope.h"

namespace sg::download {
inline constexpr const char* kServerNotFoundTitle = "Сервер не найден";

class Browser {
public:
    virtual ~Browser() = default;
    virtual bool Busy() = 0;
    virtual void Stop() = 0;
    virtual void Navigate(const std::string& address) = 0;  // returns at once
    virtual std::optional<std::string> Title() = 0;
    virtual void SetCaption(const std::string& caption) = 0; // frmWebbrowser's caption
    // From now on the user information of an address goes only to the scope's
    // gateway (AddressWithinScope). An engine that can send it overrides this;
    // one that never sends it (a test double) need not.
    virtual void SetLoginScope(const LoginScope&) {}
};

} // namespace sg::download
