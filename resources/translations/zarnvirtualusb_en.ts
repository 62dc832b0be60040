<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en">
<context>
    <name>AddDevice</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Add Device</source>
        <translation>Add Device</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Loading...</translation>
    </message>
    <message>
        <source>Loading. . .</source>
        <translation>Loading. . .</translation>
    </message>
    <message>
        <source>IP:</source>
        <translation>IP:</translation>
    </message>
    <message>
        <source>Account:</source>
        <translation>Account:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Enter the server&apos;s IPv4 address, such as 192.168.1.10.</source>
        <translation>Enter the server&apos;s IPv4 address, such as 192.168.1.10.</translation>
    </message>
</context>
<context>
    <name>FdControl</name>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>initialization failed(1)</source>
        <translation>initialization failed(1)</translation>
    </message>
    <message>
        <source>initialization failed(2)</source>
        <translation>initialization failed(2)</translation>
    </message>
    <message>
        <source>initialization failed(4)</source>
        <translation>initialization failed(4)</translation>
    </message>
</context>
<context>
    <name>QTranslator</name>
    <message>
        <source>Application is alreadly running!</source>
        <translation>Application is alreadly running!</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
</context>
<context>
    <name>Splash</name>
    <message>
        <source>Splash</source>
        <translation>Splash</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;br/&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;br/&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
</context>
<context>
    <name>ZarnVirtualUSB</name>
    <message>
        <source>Computer Name:</source>
        <translation>Computer Name:</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>Forced Disconnect</source>
        <translation>Forced Disconnect</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>Incorrect username or password</source>
        <translation>Incorrect username or password</translation>
    </message>
    <message>
        <source>Occupied</source>
        <translation>Occupied</translation>
    </message>
    <message>
        <source>Occupied:%1s</source>
        <translation>Occupied:%1s</translation>
    </message>
    <message>
        <source>%1 Occupied</source>
        <translation>%1 Occupied</translation>
    </message>
    <message>
        <source>%1 Occupied:%2s</source>
        <translation>%1 Occupied:%2s</translation>
    </message>
    <message>
        <source>device is busy</source>
        <translation>device is busy</translation>
    </message>
    <message>
        <source>Add Device</source>
        <translation>Add Device</translation>
    </message>
    <message>
        <source>Set Info</source>
        <translation>Set Info</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Please select a device.</source>
        <translation>Please select a device.</translation>
    </message>
    <message>
        <source>Device disconnected by %1:%2</source>
        <translation>Device disconnected by %1:%2</translation>
    </message>
    <message>
        <source>Failed to create path.</source>
        <translation>Failed to create path.</translation>
    </message>
    <message>
        <source>Program file is missing, please download again.</source>
        <translation>Program file is missing, please download again.</translation>
    </message>
    <message>
        <source>解析json文件错误！</source>
        <translation>解析json文件错误！</translation>
    </message>
    <message>
        <source>设备不存在</source>
        <translation>设备不存在</translation>
    </message>
    <message>
        <source>out messagebox</source>
        <translation>out messagebox</translation>
    </message>
    <message>
        <source>Passwords cannot be saved: no secret store is available. They are kept until the program ends.</source>
        <translation>Passwords cannot be saved: no secret store is available. They are kept until the program ends.</translation>
    </message>
</context>
<context>
    <name>ZarnVirtualUSBClass</name>
    <message>
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Chinese</source>
        <translation>Chinese</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>ZarnVirtualUSB</source>
        <translation>ZarnVirtualUSB</translation>
    </message>
</context>
</TS>
