<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AddDevice</name>
    <message>
        <source>Dialog</source>
        <translation>添加设备</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>搜索设备中。。。</translation>
    </message>
    <message>
        <source>Loading. . .</source>
        <translation>搜索设备中。。。</translation>
    </message>
    <message>
        <source>Account:</source>
        <translation>账号:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
</TS>
