<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="xx">
<context>
    <name>Planted</name>
    <message>
        <source>Hello</source>
        <translation>Rewritten</translation>
    </message>
</context>
</TS>
