<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>sg::batch</name>
    <message>
        <source>You need to choose working directory first</source>
        <translation>You need to choose working directory first</translation>
    </message>
    <message>
        <source>You need to sign-in to account first!</source>
        <translation>You need to sign-in to account first!</translation>
    </message>
    <message>
        <source>Все загружено, блин</source>
        <translation>All images downloaded</translation>
    </message>
    <message>
        <source>Browse in progress...</source>
        <translation>Browse in progress...</translation>
    </message>
    <message>
        <source>Browse Complete...</source>
        <translation>Browse Complete...</translation>
    </message>
    <message>
        <source>Gateway busy — asking again</source>
        <translation>Gateway busy — asking again</translation>
    </message>
    <message>
        <source>Server not reachable — trying again</source>
        <translation>Server not reachable — trying again</translation>
    </message>
    <message>
        <source>Browse product page not shown yet — loading it again</source>
        <translation>Browse product page not shown yet — loading it again</translation>
    </message>
    <message>
        <source>Stopped before the first item</source>
        <translation>Stopped before the first item</translation>
    </message>
    <message>
        <source>File already loaded...skipping</source>
        <translation>File already loaded...skipping</translation>
    </message>
    <message>
        <source>Downloading BROWSE product page...</source>
        <translation>Downloading BROWSE product page...</translation>
    </message>
    <message>
        <source>BROWSE product page received</source>
        <translation>BROWSE product page received</translation>
    </message>
    <message>
        <source>BROWSE product page converted</source>
        <translation>BROWSE product page converted</translation>
    </message>
    <message>
        <source>Begin file downloading ...\</source>
        <translation>Begin file downloading ...\</translation>
    </message>
    <message>
        <source>Illegal character</source>
        <translation>Illegal character</translation>
    </message>
    <message>
        <source>File received</source>
        <translation>File received</translation>
    </message>
    <message>
        <source>Unexpected page &quot;%1&quot; — going through the reset page again</source>
        <translation>Unexpected page &quot;%1&quot; — going through the reset page again</translation>
    </message>
    <message>
        <source>Unexpected page &quot;%1&quot; again — the item failed, going on with the next</source>
        <translation>Unexpected page &quot;%1&quot; again — the item failed, going on with the next</translation>
    </message>
</context>
</TS>
