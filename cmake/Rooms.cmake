# Every folder under src/ is a room, included as "room/File.h". A target sees
# a room's headers only through the include root of that room, which holds
# the room alone (a link to its folder); the room's library hands its root on
# to whoever links it. So a target can include the headers of the rooms it
# links and of no others: logic that included a window's header would not
# compile, as its library links no Qt room.
#
#   sg_room_headers(target room scope)   room: "listing", "ui/scenes", ...
#
# scope: PUBLIC for a library, INTERFACE for headers only, PRIVATE for a
# program or a module, whose headers nobody else includes.
function(sg_room_headers target room scope)
  string(REPLACE "/" "_" id ${room})
  set(root ${CMAKE_BINARY_DIR}/rooms/${id})
  get_filename_component(parent ${root}/${room} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT IS_SYMLINK ${root}/${room})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${room} ${root}/${room} SYMBOLIC)
  endif()
  target_include_directories(${target} ${scope} ${root})
endfunction()
