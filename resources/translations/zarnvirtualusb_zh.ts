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
    <message>
        <source>Server: %1</source>
        <translation>服务器: %1</translation>
    </message>
    <message>
        <source>Occupancy time:</source>
        <translation>占用时长:</translation>
    </message>
    <message>
        <source>How long Connect takes the printer; the lowest value takes it without a time limit.</source>
        <translation>连接后占用打印机的时长；最小值表示不限时。</translation>
    </message>
    <message>
        <source>Without limit</source>
        <translation>不限时</translation>
    </message>
    <message>
        <source> s</source>
        <translation> 秒</translation>
    </message>
    <message>
        <source>Print queue:</source>
        <translation>打印队列：</translation>
    </message>
    <message>
        <source>A job sent to this print queue connects the printer by itself and gives it back after the last job.</source>
        <translation>发送到此打印队列的作业会自动连接打印机，并在最后一个作业完成后归还。</translation>
    </message>
    <message>
        <source>none</source>
        <translation>无</translation>
    </message>
    <message>
        <source>no print system found</source>
        <translation>未找到打印系统</translation>
    </message>
</context>
<context>
    <name>ClientFileCheck</name>
    <message>
        <source>%1 cannot be checked.</source>
        <translation>无法检查 %1。</translation>
    </message>
    <message>
        <source>%1 is a link or not of the expected kind.</source>
        <translation>%1 是链接或类型不符。</translation>
    </message>
    <message>
        <source>%1 belongs to another user.</source>
        <translation>%1 属于其他用户。</translation>
    </message>
    <message>
        <source>other users can change %1.</source>
        <translation>其他用户可以修改 %1。</translation>
    </message>
    <message>
        <source>The program file %1 is not started: %2</source>
        <translation>程序文件 %1 未启动：%2</translation>
    </message>
</context>
<context>
    <name>ClientWatch</name>
    <message>
        <source>Warning</source>
        <translation>告警</translation>
    </message>
    <message>
        <source>The USB client cannot be started. Printers that this computer holds are not attached here until the program is started again.</source>
        <translation>无法启动 USB 客户端。在重新启动本程序之前，本计算机占用的打印机不会连接到这里。</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Connects this computer to the USB devices of network print servers. Without options it opens the window; with them it tells the running window what to do, as a click in its table would.</source>
        <translation>把本机连接到网络打印服务器的 USB 设备。不带选项时打开窗口；带选项时告诉正在运行的窗口要做什么，如同在其表格中点击一样。</translation>
    </message>
    <message>
        <source>List every added server: name, address, state, holder and time left.</source>
        <translation>列出所有已添加的服务器：名称、地址、状态、占用者和剩余时间。</translation>
    </message>
    <message>
        <source>Connect the device of the server with this name or address.</source>
        <translation>连接该名称或地址的服务器的设备。</translation>
    </message>
    <message>
        <source>Release the device of the server with this name or address.</source>
        <translation>释放该名称或地址的服务器的设备。</translation>
    </message>
    <message>
        <source>Release every device this computer holds.</source>
        <translation>释放本机占用的所有设备。</translation>
    </message>
    <message>
        <source>With --connect: hold the device this many seconds (0: without limit), as set in the row.</source>
        <translation>与 --connect 一起使用：占用设备的秒数（0：不限时），如同在该行中设置。</translation>
    </message>
    <message>
        <source>Return once the device is attached here (or released), or the server refused, within the time limit.</source>
        <translation>在时间限制内，等到设备已连接到本机（或已释放）或服务器拒绝后再返回。</translation>
    </message>
    <message>
        <source>The time limit of --wait in seconds (default 30).</source>
        <translation>--wait 的时间限制，单位为秒（默认 30）。</translation>
    </message>
    <message>
        <source>Print the result as JSON.</source>
        <translation>以 JSON 格式输出结果。</translation>
    </message>
    <message>
        <source>Exit status: 0 done, 1 refused by the server or not possible in the current state, 2 usage error, 3 no running instance.</source>
        <translation>退出状态：0 完成，1 被服务器拒绝或在当前状态下无法进行，2 用法错误，3 没有正在运行的实例。</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>多余的参数“%1”</translation>
    </message>
    <message>
        <source>give exactly one of --list, --connect, --disconnect and --disconnect-all</source>
        <translation type="vanished">请只给出 --list、--connect、--disconnect 和 --disconnect-all 中的一个</translation>
    </message>
    <message>
        <source>--connect and --disconnect need a server name or address</source>
        <translation>--connect 和 --disconnect 需要服务器名称或地址</translation>
    </message>
    <message>
        <source>--for goes with --connect</source>
        <translation>--for 只能与 --connect 一起使用</translation>
    </message>
    <message>
        <source>--for needs whole seconds from 0 to %1</source>
        <translation>--for 需要 0 到 %1 之间的整数秒</translation>
    </message>
    <message>
        <source>--wait goes with --connect, --disconnect and --disconnect-all</source>
        <translation>--wait 只能与 --connect、--disconnect 和 --disconnect-all 一起使用</translation>
    </message>
    <message>
        <source>--timeout goes with --wait</source>
        <translation>--timeout 只能与 --wait 一起使用</translation>
    </message>
    <message>
        <source>--timeout needs whole seconds from 1 to %1</source>
        <translation>--timeout 需要 1 到 %1 之间的整数秒</translation>
    </message>
    <message>
        <source>free</source>
        <translation>空闲</translation>
    </message>
    <message>
        <source>login failed</source>
        <translation>登录失败</translation>
    </message>
    <message>
        <source>connected here</source>
        <translation>已连接到本机</translation>
    </message>
    <message>
        <source>held by another computer</source>
        <translation>被其他计算机占用</translation>
    </message>
    <message>
        <source>busy</source>
        <translation>忙碌</translation>
    </message>
    <message>
        <source>offline</source>
        <translation>离线</translation>
    </message>
    <message>
        <source>no server is named &quot;%1&quot;; no server has been added</source>
        <translation>没有名为“%1”的服务器；尚未添加任何服务器</translation>
    </message>
    <message>
        <source>no server is named &quot;%1&quot;; the servers are: %2</source>
        <translation>没有名为“%1”的服务器；现有服务器：%2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; names more than one server: %2</source>
        <translation>“%1”对应多个服务器：%2</translation>
    </message>
    <message>
        <source>%1 is offline</source>
        <translation>%1 离线</translation>
    </message>
    <message>
        <source>%1 refused the user name or password</source>
        <translation>%1 拒绝了用户名或密码</translation>
    </message>
    <message>
        <source>%1 is busy</source>
        <translation>%1 忙碌</translation>
    </message>
    <message>
        <source>%1 is held by %2 (%3)</source>
        <translation>%1 被 %2（%3）占用</translation>
    </message>
    <message>
        <source>%1 is not connected to this computer</source>
        <translation>%1 没有连接到本机</translation>
    </message>
    <message>
        <source>%1: not done within %2 seconds</source>
        <translation>%1：%2 秒内未完成</translation>
    </message>
    <message>
        <source>%1 was deleted from the list</source>
        <translation>%1 已从列表中删除</translation>
    </message>
    <message>
        <source>the running window belongs to another user</source>
        <translation>正在运行的窗口属于另一个用户</translation>
    </message>
    <message>
        <source>not running; start the window first</source>
        <translation>没有运行；请先打开窗口</translation>
    </message>
    <message>
        <source>cannot reach the running window: %1</source>
        <translation>无法连接正在运行的窗口：%1</translation>
    </message>
    <message>
        <source>the running window did not answer</source>
        <translation>正在运行的窗口没有应答</translation>
    </message>
    <message>
        <source>the running window refused the command (%1)</source>
        <translation>正在运行的窗口拒绝了该命令（%1）</translation>
    </message>
    <message>
        <source>No server has been added.</source>
        <translation>尚未添加任何服务器。</translation>
    </message>
    <message>
        <source>NAME</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>ADDRESS</source>
        <translation>地址</translation>
    </message>
    <message>
        <source>STATE</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>HOLDER</source>
        <translation>占用者</translation>
    </message>
    <message>
        <source>TIME LEFT</source>
        <translation>剩余时间</translation>
    </message>
    <message>
        <source>unlimited</source>
        <translation>不限时</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 秒</translation>
    </message>
    <message>
        <source>No device was connected to this computer.</source>
        <translation>没有设备连接到本机。</translation>
    </message>
    <message>
        <source>%1 is connected to this computer</source>
        <translation>%1 已连接到本机</translation>
    </message>
    <message>
        <source>%1: connect requested</source>
        <translation>%1：已请求连接</translation>
    </message>
    <message>
        <source>%1 is released</source>
        <translation>%1 已释放</translation>
    </message>
    <message>
        <source>%1: release requested</source>
        <translation>%1：已请求释放</translation>
    </message>
    <message>
        <source>requesting</source>
        <translation>正在请求</translation>
    </message>
    <message>
        <source>releasing</source>
        <translation>正在释放</translation>
    </message>
    <message>
        <source>waiting for the first answer</source>
        <translation>等待首次应答</translation>
    </message>
    <message>
        <source>%1 is being released; --wait connects it once it is free</source>
        <translation>%1 正在释放；使用 --wait 可在其空闲后连接</translation>
    </message>
    <message>
        <source>%1 has not answered yet; --wait connects it once it is free</source>
        <translation>%1 尚未应答；使用 --wait 可在其空闲后连接</translation>
    </message>
    <message>
        <source>the running window has too many commands open; try again in a moment</source>
        <translation>正在运行的窗口打开的命令过多；请稍后再试</translation>
    </message>
    <message>
        <source>waiting for its password</source>
        <translation>等待其密码</translation>
    </message>
    <message>
        <source>waiting for the keyring to be unlocked</source>
        <translation>等待密钥环解锁</translation>
    </message>
    <message>
        <source>%1 waits for its password from the secret store; --wait connects it once it is free</source>
        <translation>%1 正在等待密钥存储提供其密码；使用 --wait 可在其空闲后连接</translation>
    </message>
    <message>
        <source>%1 waits for the keyring to be unlocked; --wait connects it once it is free</source>
        <translation>%1 正在等待密钥环解锁；使用 --wait 可在其空闲后连接</translation>
    </message>
    <message>
        <source>Link the server with this name or address to the print queue named after it: a job sent to that queue connects the server&apos;s device, which is given back after the last job.</source>
        <translation>将此名称或地址的服务器关联到其后给出的打印队列：发送到该队列的作业会连接该服务器的设备，最后一个作业完成后归还。</translation>
    </message>
    <message>
        <source>Remove the print queue link of the server with this name or address.</source>
        <translation>取消此名称或地址的服务器与打印队列的关联。</translation>
    </message>
    <message>
        <source>give exactly one of --list, --connect, --disconnect, --disconnect-all, --link and --unlink</source>
        <translation>请只给出 --list、--connect、--disconnect、--disconnect-all、--link 和 --unlink 中的一个</translation>
    </message>
    <message>
        <source>--link needs a server name or address and a print queue</source>
        <translation>--link 需要服务器名称或地址以及打印队列</translation>
    </message>
    <message>
        <source>PRINT QUEUE</source>
        <translation>打印队列</translation>
    </message>
    <message>
        <source>%1 (missing)</source>
        <translation>%1（不存在）</translation>
    </message>
    <message>
        <source>%1 is linked to no print queue</source>
        <translation>%1 未关联打印队列</translation>
    </message>
    <message>
        <source>%1 is linked to the print queue %2</source>
        <translation>%1 已关联打印队列 %2</translation>
    </message>
    <message>
        <source>Without other options: start the program with its window hidden, in the notification area where the desktop has one, as a start at login does.</source>
        <translation>不带其他选项时：以隐藏窗口的方式启动程序（桌面有通知区域时留在通知区域中），如同登录时自动启动那样。</translation>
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
    <name>LogWindow</name>
    <message>
        <source>Log</source>
        <translation>日志</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>打开文件夹</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>The log is not written: a link or a file that is not the program&apos;s own has its name.</source>
        <translation>日志未写入：它的位置上是一个链接或不属于本程序的文件。</translation>
    </message>
    <message>
        <source>The log is not written: the file cannot be made or written.</source>
        <translation>日志未写入：无法创建或写入该文件。</translation>
    </message>
    <message>
        <source>Writing stopped at 1 MiB: the folder gives no room for a new log file.</source>
        <translation>日志写到 1 MiB 后已停止：该文件夹无法容纳新的日志文件。</translation>
    </message>
    <message>
        <source>The log file %1 cannot be read.</source>
        <translation>无法读取日志文件 %1。</translation>
    </message>
    <message>
        <source>The folder %1 cannot be opened.</source>
        <translation>无法打开文件夹 %1。</translation>
    </message>
</context>
<context>
    <name>PrintJobHolds</name>
    <message>
        <source>Printer held by another computer</source>
        <translation>打印机被其他计算机占用</translation>
    </message>
    <message>
        <source>without a time limit</source>
        <translation>不限时</translation>
    </message>
    <message>
        <source>for %1 more</source>
        <translation>还有 %1</translation>
    </message>
    <message>
        <source>%1 is held by %2 %3. The job in %4 prints once it is free.</source>
        <translation>%1 被 %2 占用，%3。%4 中的作业将在其空闲后打印。</translation>
    </message>
    <message>
        <source>Printer not reachable</source>
        <translation>无法连接打印机</translation>
    </message>
    <message>
        <source>%1: %2. The job stays in %3.</source>
        <translation>%1：%2。作业仍保留在 %3 中。</translation>
    </message>
</context>
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Unknown option &apos;%1&apos;.</source>
        <translation>未知选项“%1”。</translation>
    </message>
    <message>
        <source>Unknown options: %1.</source>
        <translation>未知选项：%1。</translation>
    </message>
    <message>
        <source>Missing value after &apos;%1&apos;.</source>
        <translation>“%1”后缺少值。</translation>
    </message>
    <message>
        <source>Unexpected value after &apos;%1&apos;.</source>
        <translation>“%1”后有多余的值。</translation>
    </message>
    <message>
        <source>Usage: %1</source>
        <translation>用法：%1</translation>
    </message>
    <message>
        <source>[options]</source>
        <translation>[选项]</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>选项：</translation>
    </message>
    <message>
        <source>Displays help on commandline options.</source>
        <translation>显示命令行选项的帮助。</translation>
    </message>
    <message>
        <source>Displays help including Qt specific options.</source>
        <translation>显示包括 Qt 专用选项在内的帮助。</translation>
    </message>
    <message>
        <source>Displays version information.</source>
        <translation>显示版本信息。</translation>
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
    <name>WarnTimeDialog</name>
    <message>
        <source>Time warning</source>
        <translation>到时提醒</translation>
    </message>
    <message>
        <source>Tell me before this computer&apos;s printer time ends:</source>
        <translation>在本机占用打印机的时间结束前提醒我：</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>从不</translation>
    </message>
    <message>
        <source> s before</source>
        <translation> 秒前</translation>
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
        <source>This computer holds the device of %1. Release it and delete the server?</source>
        <translation>此计算机正在占用 %1 的设备。释放该设备并删除此服务器吗？</translation>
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
    <message>
        <source>The log file %1 cannot be opened.</source>
        <translation type="vanished">无法打开日志文件 %1。</translation>
    </message>
    <message>
        <source>without a time limit</source>
        <translation>不限时</translation>
    </message>
    <message>
        <source>until %1</source>
        <translation type="vanished">至 %1</translation>
    </message>
    <message>
        <source>Server: %1</source>
        <translation>服务器: %1</translation>
    </message>
    <message>
        <source>Address: %1</source>
        <translation>地址: %1</translation>
    </message>
    <message>
        <source>MAC address: %1</source>
        <translation>MAC 地址: %1</translation>
    </message>
    <message>
        <source>Held by this computer %1</source>
        <translation>本机占用，%1</translation>
    </message>
    <message>
        <source>Held by %1 %2</source>
        <translation>%1 占用，%2</translation>
    </message>
    <message>
        <source>Stored passwords cannot be read: no secret store is available. Their servers wait until it is, or until you enter the password again.</source>
        <translation>无法读取已保存的密码：没有可用的密钥存储。相关服务器将等待密钥存储可用，或等待您重新输入密码。</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>它是一个文件夹</translation>
    </message>
    <message>
        <source>it cannot be read</source>
        <translation>无法读取</translation>
    </message>
    <message>
        <source>some of its text is not settings</source>
        <translation>其中部分内容不是设置</translation>
    </message>
    <message>
        <source>it cannot be written</source>
        <translation>无法写入</translation>
    </message>
    <message>
        <source>The settings file %1 cannot be read in full: %2. What could be read is used, and the file as it was is kept as %3.</source>
        <translation>无法完整读取设置文件 %1：%2。已使用能够读取的内容，原文件已保存为 %3。</translation>
    </message>
    <message>
        <source>The settings file %1 cannot be used: %2. Changes are kept until the program ends.</source>
        <translation>无法使用设置文件 %1：%2。更改仅保留到程序退出。</translation>
    </message>
    <message>
        <source>Requesting…</source>
        <translation>请求中…</translation>
    </message>
    <message>
        <source>Releasing…</source>
        <translation>释放中…</translation>
    </message>
    <message>
        <source>Connect takes the printer without a time limit</source>
        <translation>连接后不限时占用打印机</translation>
    </message>
    <message>
        <source>Connect takes the printer for %1 (%2 s)</source>
        <translation>连接后占用打印机 %1（%2 秒）</translation>
    </message>
    <message>
        <source>Time left: %1</source>
        <translation>剩余时间: %1</translation>
    </message>
    <message>
        <source>Printer time ends soon</source>
        <translation>打印机占用即将结束</translation>
    </message>
    <message>
        <source>%1: %2 left.</source>
        <translation>%1：还剩 %2。</translation>
    </message>
    <message>
        <source>Extend</source>
        <translation>延长</translation>
    </message>
    <message>
        <source>Printer time ended</source>
        <translation>打印机占用已结束</translation>
    </message>
    <message>
        <source>%1 is no longer held by this computer.</source>
        <translation>本机已不再占用 %1。</translation>
    </message>
    <message>
        <source>Printer taken by another computer</source>
        <translation>打印机被其他计算机占用</translation>
    </message>
    <message>
        <source>Printer is yours</source>
        <translation>打印机已归您使用</translation>
    </message>
    <message>
        <source>%1 is now held by this computer.</source>
        <translation>%1 现已由本机占用。</translation>
    </message>
    <message>
        <source>Connect when free</source>
        <translation>空闲时连接</translation>
    </message>
    <message>
        <source>%1: held without a time limit</source>
        <translation>%1：不限时占用</translation>
    </message>
    <message>
        <source>Printers held by this computer:</source>
        <translation>本机占用的打印机：</translation>
    </message>
    <message>
        <source>No printer held by this computer</source>
        <translation>本机未占用打印机</translation>
    </message>
    <message>
        <source>Open ZarnVirtualUSB</source>
        <translation>打开 ZarnVirtualUSB</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Waiting to take the printer as soon as it is free. Click to cancel.</source>
        <translation>正在等待，打印机一空闲就连接。点击取消。</translation>
    </message>
    <message>
        <source>Take the printer as soon as the other computer lets it go.</source>
        <translation>其他计算机释放打印机后立即连接。</translation>
    </message>
    <message>
        <source>%1: taken again when the time ends.</source>
        <translation>%1：时间结束时将重新占用。</translation>
    </message>
    <message>
        <source>Printer not taken again</source>
        <translation>未能重新占用打印机</translation>
    </message>
    <message>
        <source>%1 could not be taken again when its time ended.</source>
        <translation>%1 时间结束时未能重新占用。</translation>
    </message>
    <message>
        <source>The keyring was not unlocked, so the stored passwords cannot be read. Their servers wait until it is unlocked, or until you enter the password again.</source>
        <translation>密钥环未解锁，无法读取已保存的密码。相关服务器将等待密钥环解锁，或等待您重新输入密码。</translation>
    </message>
    <message>
        <source>Waiting for the password from the secret store</source>
        <translation>正在等待密钥存储提供密码</translation>
    </message>
    <message>
        <source>Waiting for the keyring to be unlocked</source>
        <translation>正在等待密钥环解锁</translation>
    </message>
    <message>
        <source>UDP port %1, where the servers answer, is taken by another program (perhaps ZarnVirtualUSB of another user of this computer): this window gets no answers and shows every server Offline until that program ends.</source>
        <translation>服务器应答所用的 UDP 端口 %1 已被另一个程序占用（可能是本机另一位用户的 ZarnVirtualUSB）：在该程序结束之前，本窗口收不到任何应答，所有服务器都显示为离线。</translation>
    </message>
    <message>
        <source>The USB client&apos;s channel %1 belongs to another user of this computer (perhaps their ZarnVirtualUSB runs): no printer can be attached here for you until it ends.</source>
        <translation>USB 客户端的通道 %1 属于本机的另一位用户（可能其 ZarnVirtualUSB 正在运行）：在它结束之前，无法为您在此连接任何打印机。</translation>
    </message>
    <message>
        <source>Printing…</source>
        <translation>打印中…</translation>
    </message>
    <message>
        <source>Print jobs waiting or printing: %1</source>
        <translation>等待或正在打印的作业：%1</translation>
    </message>
    <message>
        <source>Give back after printing</source>
        <translation>打印后归还</translation>
    </message>
    <message>
        <source>Seconds a printer taken for print jobs stays connected after the last job:</source>
        <translation>为打印作业连接的打印机在最后一个作业完成后保持连接的秒数：</translation>
    </message>
    <message>
        <source>The program&apos;s start at login could not be changed.</source>
        <translation>无法更改程序的登录时启动设置。</translation>
    </message>
    <message>
        <source>Disconnect %1</source>
        <translation>断开连接 %1</translation>
    </message>
    <message>
        <source>Connect %1</source>
        <translation>连接 %1</translation>
    </message>
    <message>
        <source>No print servers yet. Press Add to find yours.</source>
        <translation>还没有打印服务器。请按“添加”查找。</translation>
    </message>
    <message>
        <source>Print queue: %1 (missing)</source>
        <translation>打印队列：%1（不存在）</translation>
    </message>
    <message>
        <source>Print queue: %1</source>
        <translation>打印队列：%1</translation>
    </message>
    <message>
        <source>with %1 left</source>
        <translation>还剩 %1</translation>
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
    <message>
        <source>Show log</source>
        <translation>查看日志</translation>
    </message>
    <message>
        <source>Time warning…</source>
        <translation>到时提醒…</translation>
    </message>
    <message>
        <source>Close to tray</source>
        <translation>关闭时最小化到托盘</translation>
    </message>
    <message>
        <source>Start at login</source>
        <translation>登录时启动</translation>
    </message>
    <message>
        <source>Give back after printing…</source>
        <translation>打印后归还…</translation>
    </message>
</context>
</TS>
