<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>AddDevice</name>
    <message>
        <source>Dialog</source>
        <translation>添加设备</translation>
    </message>
    <message>
        <source>Add Device</source>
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
        <source>IP:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account:</source>
        <translation>账号:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>密码:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Enter the server&apos;s IPv4 address, such as 192.168.1.10.</source>
        <translation>请输入服务器的 IPv4 地址，例如 192.168.1.10。</translation>
    </message>
</context>
<context>
    <name>FdControl</name>
    <message>
        <source>Warning</source>
        <translation>告警</translation>
    </message>
    <message>
        <source>initialization failed(1)</source>
        <translation>初始化失败(错误代码):0x0001</translation>
    </message>
    <message>
        <source>initialization failed(2)</source>
        <translation>初始化失败(错误代码):0x0002</translation>
    </message>
    <message>
        <source>initialization failed(4)</source>
        <translation>初始化失败(错误代码):0x0004</translation>
    </message>
</context>
<context>
    <name>QTranslator</name>
    <message>
        <source>Application is alreadly running!</source>
        <translation>程序已经运行中！</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>告警</translation>
    </message>
</context>
<context>
    <name>Splash</name>
    <message>
        <source>Splash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;br/&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ZarnVirtualUSB</name>
    <message>
        <source>Computer Name:</source>
        <translation>计算机名: </translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>断开连接</translation>
    </message>
    <message>
        <source>Forced Disconnect</source>
        <translation>强制断开</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>离线</translation>
    </message>
    <message>
        <source>Incorrect username or password</source>
        <translation>账号或密码错误</translation>
    </message>
    <message>
        <source>Occupied</source>
        <translation>占用中</translation>
    </message>
    <message>
        <source>Occupied:%1s</source>
        <translation>占用中:%1s</translation>
    </message>
    <message>
        <source>%1 Occupied</source>
        <translation>%1 占用中</translation>
    </message>
    <message>
        <source>%1 Occupied:%2s</source>
        <translation>%1 占用中: %2s</translation>
    </message>
    <message>
        <source>device is busy</source>
        <translation>设备忙碌</translation>
    </message>
    <message>
        <source>Add Device</source>
        <translation>添加设备</translation>
    </message>
    <message>
        <source>Set Info</source>
        <translation>账号密码修改</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>告警</translation>
    </message>
    <message>
        <source>Please select a device.</source>
        <translation>请选择一台设备。</translation>
    </message>
    <message>
        <source>Device disconnected by %1:%2</source>
        <translation>设备被 %1:%2 断开</translation>
    </message>
    <message>
        <source>Failed to create path.</source>
        <translation>创建文件夹失败。</translation>
    </message>
    <message>
        <source>Program file is missing, please download again.</source>
        <translation>文件缺失，请重新下载。</translation>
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
        <translation>无法保存密码：没有可用的密钥存储。密码仅保留到程序退出。</translation>
    </message>
</context>
<context>
    <name>ZarnVirtualUSBClass</name>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>Chinese</source>
        <translation>中文</translation>
    </message>
    <message>
        <source>English</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ZarnVirtualUSB</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
