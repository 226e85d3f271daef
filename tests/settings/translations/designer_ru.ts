<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>Probe</name>
    <message>
        <source>designer</source>
        <translation>Privet</translation>
    </message>
</context>
</TS>
