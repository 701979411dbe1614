<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="my" sourcelanguage="en">
<context>
    <name></name>
    <message id="alpha">
        <source>Alpha</source>
        <translation>အယ်လ်ဖာ</translation>
    </message>
</context>
</TS>
