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
    <message>
        <source>Server: %1</source>
        <translation>Server: %1</translation>
    </message>
    <message>
        <source>Occupancy time:</source>
        <translation>Occupancy time:</translation>
    </message>
    <message>
        <source>How long Connect takes the printer; the lowest value takes it without a time limit.</source>
        <translation>How long Connect takes the printer; the lowest value takes it without a time limit.</translation>
    </message>
    <message>
        <source>Without limit</source>
        <translation>Without limit</translation>
    </message>
    <message>
        <source> s</source>
        <translation> s</translation>
    </message>
    <message>
        <source>Print queue:</source>
        <translation>Print queue:</translation>
    </message>
    <message>
        <source>A job sent to this print queue connects the printer by itself and gives it back after the last job.</source>
        <translation>A job sent to this print queue connects the printer by itself and gives it back after the last job.</translation>
    </message>
    <message>
        <source>none</source>
        <translation>none</translation>
    </message>
    <message>
        <source>no print system found</source>
        <translation>no print system found</translation>
    </message>
</context>
<context>
    <name>ClientFileCheck</name>
    <message>
        <source>%1 cannot be checked.</source>
        <translation>%1 cannot be checked.</translation>
    </message>
    <message>
        <source>%1 is a link or not of the expected kind.</source>
        <translation>%1 is a link or not of the expected kind.</translation>
    </message>
    <message>
        <source>%1 belongs to another user.</source>
        <translation>%1 belongs to another user.</translation>
    </message>
    <message>
        <source>other users can change %1.</source>
        <translation>other users can change %1.</translation>
    </message>
    <message>
        <source>The program file %1 is not started: %2</source>
        <translation>The program file %1 is not started: %2</translation>
    </message>
</context>
<context>
    <name>ClientWatch</name>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>The USB client cannot be started. Printers that this computer holds are not attached here until the program is started again.</source>
        <translation>The USB client cannot be started. Printers that this computer holds are not attached here until the program is started again.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Connects this computer to the USB devices of network print servers. Without options it opens the window; with them it tells the running window what to do, as a click in its table would.</source>
        <translation>Connects this computer to the USB devices of network print servers. Without options it opens the window; with them it tells the running window what to do, as a click in its table would.</translation>
    </message>
    <message>
        <source>List every added server: name, address, state, holder and time left.</source>
        <translation>List every added server: name, address, state, holder and time left.</translation>
    </message>
    <message>
        <source>Connect the device of the server with this name or address.</source>
        <translation>Connect the device of the server with this name or address.</translation>
    </message>
    <message>
        <source>Release the device of the server with this name or address.</source>
        <translation>Release the device of the server with this name or address.</translation>
    </message>
    <message>
        <source>Release every device this computer holds.</source>
        <translation>Release every device this computer holds.</translation>
    </message>
    <message>
        <source>With --connect: hold the device this many seconds (0: without limit), as set in the row.</source>
        <translation>With --connect: hold the device this many seconds (0: without limit), as set in the row.</translation>
    </message>
    <message>
        <source>Return once the device is attached here (or released), or the server refused, within the time limit.</source>
        <translation>Return once the device is attached here (or released), or the server refused, within the time limit.</translation>
    </message>
    <message>
        <source>The time limit of --wait in seconds (default 30).</source>
        <translation>The time limit of --wait in seconds (default 30).</translation>
    </message>
    <message>
        <source>Print the result as JSON.</source>
        <translation>Print the result as JSON.</translation>
    </message>
    <message>
        <source>Exit status: 0 done, 1 refused by the server or not possible in the current state, 2 usage error, 3 no running instance.</source>
        <translation>Exit status: 0 done, 1 refused by the server or not possible in the current state, 2 usage error, 3 no running instance.</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>unexpected argument &apos;%1&apos;</translation>
    </message>
    <message>
        <source>give exactly one of --list, --connect, --disconnect and --disconnect-all</source>
        <translation type="vanished">give exactly one of --list, --connect, --disconnect and --disconnect-all</translation>
    </message>
    <message>
        <source>--connect and --disconnect need a server name or address</source>
        <translation>--connect and --disconnect need a server name or address</translation>
    </message>
    <message>
        <source>--for goes with --connect</source>
        <translation>--for goes with --connect</translation>
    </message>
    <message>
        <source>--for needs whole seconds from 0 to %1</source>
        <translation>--for needs whole seconds from 0 to %1</translation>
    </message>
    <message>
        <source>--wait goes with --connect, --disconnect and --disconnect-all</source>
        <translation>--wait goes with --connect, --disconnect and --disconnect-all</translation>
    </message>
    <message>
        <source>--timeout goes with --wait</source>
        <translation>--timeout goes with --wait</translation>
    </message>
    <message>
        <source>--timeout needs whole seconds from 1 to %1</source>
        <translation>--timeout needs whole seconds from 1 to %1</translation>
    </message>
    <message>
        <source>free</source>
        <translation>free</translation>
    </message>
    <message>
        <source>login failed</source>
        <translation>login failed</translation>
    </message>
    <message>
        <source>connected here</source>
        <translation>connected here</translation>
    </message>
    <message>
        <source>held by another computer</source>
        <translation>held by another computer</translation>
    </message>
    <message>
        <source>busy</source>
        <translation>busy</translation>
    </message>
    <message>
        <source>offline</source>
        <translation>offline</translation>
    </message>
    <message>
        <source>no server is named &quot;%1&quot;; no server has been added</source>
        <translation>no server is named &quot;%1&quot;; no server has been added</translation>
    </message>
    <message>
        <source>no server is named &quot;%1&quot;; the servers are: %2</source>
        <translation>no server is named &quot;%1&quot;; the servers are: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; names more than one server: %2</source>
        <translation>&quot;%1&quot; names more than one server: %2</translation>
    </message>
    <message>
        <source>%1 is offline</source>
        <translation>%1 is offline</translation>
    </message>
    <message>
        <source>%1 refused the user name or password</source>
        <translation>%1 refused the user name or password</translation>
    </message>
    <message>
        <source>%1 is busy</source>
        <translation>%1 is busy</translation>
    </message>
    <message>
        <source>%1 is held by %2 (%3)</source>
        <translation>%1 is held by %2 (%3)</translation>
    </message>
    <message>
        <source>%1 is not connected to this computer</source>
        <translation>%1 is not connected to this computer</translation>
    </message>
    <message>
        <source>%1: not done within %2 seconds</source>
        <translation>%1: not done within %2 seconds</translation>
    </message>
    <message>
        <source>%1 was deleted from the list</source>
        <translation>%1 was deleted from the list</translation>
    </message>
    <message>
        <source>the running window belongs to another user</source>
        <translation>the running window belongs to another user</translation>
    </message>
    <message>
        <source>not running; start the window first</source>
        <translation>not running; start the window first</translation>
    </message>
    <message>
        <source>cannot reach the running window: %1</source>
        <translation>cannot reach the running window: %1</translation>
    </message>
    <message>
        <source>the running window did not answer</source>
        <translation>the running window did not answer</translation>
    </message>
    <message>
        <source>the running window refused the command (%1)</source>
        <translation>the running window refused the command (%1)</translation>
    </message>
    <message>
        <source>No server has been added.</source>
        <translation>No server has been added.</translation>
    </message>
    <message>
        <source>NAME</source>
        <translation>NAME</translation>
    </message>
    <message>
        <source>ADDRESS</source>
        <translation>ADDRESS</translation>
    </message>
    <message>
        <source>STATE</source>
        <translation>STATE</translation>
    </message>
    <message>
        <source>HOLDER</source>
        <translation>HOLDER</translation>
    </message>
    <message>
        <source>TIME LEFT</source>
        <translation>TIME LEFT</translation>
    </message>
    <message>
        <source>unlimited</source>
        <translation>unlimited</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>No device was connected to this computer.</source>
        <translation>No device was connected to this computer.</translation>
    </message>
    <message>
        <source>%1 is connected to this computer</source>
        <translation>%1 is connected to this computer</translation>
    </message>
    <message>
        <source>%1: connect requested</source>
        <translation>%1: connect requested</translation>
    </message>
    <message>
        <source>%1 is released</source>
        <translation>%1 is released</translation>
    </message>
    <message>
        <source>%1: release requested</source>
        <translation>%1: release requested</translation>
    </message>
    <message>
        <source>requesting</source>
        <translation>requesting</translation>
    </message>
    <message>
        <source>releasing</source>
        <translation>releasing</translation>
    </message>
    <message>
        <source>waiting for the first answer</source>
        <translation>waiting for the first answer</translation>
    </message>
    <message>
        <source>%1 is being released; --wait connects it once it is free</source>
        <translation>%1 is being released; --wait connects it once it is free</translation>
    </message>
    <message>
        <source>%1 has not answered yet; --wait connects it once it is free</source>
        <translation>%1 has not answered yet; --wait connects it once it is free</translation>
    </message>
    <message>
        <source>the running window has too many commands open; try again in a moment</source>
        <translation>the running window has too many commands open; try again in a moment</translation>
    </message>
    <message>
        <source>waiting for its password</source>
        <translation>waiting for its password</translation>
    </message>
    <message>
        <source>waiting for the keyring to be unlocked</source>
        <translation>waiting for the keyring to be unlocked</translation>
    </message>
    <message>
        <source>%1 waits for its password from the secret store; --wait connects it once it is free</source>
        <translation>%1 waits for its password from the secret store; --wait connects it once it is free</translation>
    </message>
    <message>
        <source>%1 waits for the keyring to be unlocked; --wait connects it once it is free</source>
        <translation>%1 waits for the keyring to be unlocked; --wait connects it once it is free</translation>
    </message>
    <message>
        <source>Link the server with this name or address to the print queue named after it: a job sent to that queue connects the server&apos;s device, which is given back after the last job.</source>
        <translation>Link the server with this name or address to the print queue named after it: a job sent to that queue connects the server&apos;s device, which is given back after the last job.</translation>
    </message>
    <message>
        <source>Remove the print queue link of the server with this name or address.</source>
        <translation>Remove the print queue link of the server with this name or address.</translation>
    </message>
    <message>
        <source>give exactly one of --list, --connect, --disconnect, --disconnect-all, --link and --unlink</source>
        <translation>give exactly one of --list, --connect, --disconnect, --disconnect-all, --link and --unlink</translation>
    </message>
    <message>
        <source>--link needs a server name or address and a print queue</source>
        <translation>--link needs a server name or address and a print queue</translation>
    </message>
    <message>
        <source>PRINT QUEUE</source>
        <translation>PRINT QUEUE</translation>
    </message>
    <message>
        <source>%1 (missing)</source>
        <translation>%1 (missing)</translation>
    </message>
    <message>
        <source>%1 is linked to no print queue</source>
        <translation>%1 is linked to no print queue</translation>
    </message>
    <message>
        <source>%1 is linked to the print queue %2</source>
        <translation>%1 is linked to the print queue %2</translation>
    </message>
    <message>
        <source>Without other options: start the program with its window hidden, in the notification area where the desktop has one, as a start at login does.</source>
        <translation>Without other options: start the program with its window hidden, in the notification area where the desktop has one, as a start at login does.</translation>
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
    <name>LogWindow</name>
    <message>
        <source>Log</source>
        <translation>Log</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>Open folder</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>The log is not written: a link or a file that is not the program&apos;s own has its name.</source>
        <translation>The log is not written: a link or a file that is not the program&apos;s own has its name.</translation>
    </message>
    <message>
        <source>The log is not written: the file cannot be made or written.</source>
        <translation>The log is not written: the file cannot be made or written.</translation>
    </message>
    <message>
        <source>Writing stopped at 1 MiB: the folder gives no room for a new log file.</source>
        <translation>Writing stopped at 1 MiB: the folder gives no room for a new log file.</translation>
    </message>
    <message>
        <source>The log file %1 cannot be read.</source>
        <translation>The log file %1 cannot be read.</translation>
    </message>
    <message>
        <source>The folder %1 cannot be opened.</source>
        <translation>The folder %1 cannot be opened.</translation>
    </message>
</context>
<context>
    <name>PrintJobHolds</name>
    <message>
        <source>Printer held by another computer</source>
        <translation>Printer held by another computer</translation>
    </message>
    <message>
        <source>without a time limit</source>
        <translation>without a time limit</translation>
    </message>
    <message>
        <source>for %1 more</source>
        <translation>for %1 more</translation>
    </message>
    <message>
        <source>%1 is held by %2 %3. The job in %4 prints once it is free.</source>
        <translation>%1 is held by %2 %3. The job in %4 prints once it is free.</translation>
    </message>
    <message>
        <source>Printer not reachable</source>
        <translation>Printer not reachable</translation>
    </message>
    <message>
        <source>%1: %2. The job stays in %3.</source>
        <translation>%1: %2. The job stays in %3.</translation>
    </message>
</context>
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Unknown option &apos;%1&apos;.</source>
        <translation>Unknown option &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Unknown options: %1.</source>
        <translation>Unknown options: %1.</translation>
    </message>
    <message>
        <source>Missing value after &apos;%1&apos;.</source>
        <translation>Missing value after &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Unexpected value after &apos;%1&apos;.</source>
        <translation>Unexpected value after &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Usage: %1</source>
        <translation>Usage: %1</translation>
    </message>
    <message>
        <source>[options]</source>
        <translation>[options]</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Options:</translation>
    </message>
    <message>
        <source>Displays help on commandline options.</source>
        <translation>Displays help on commandline options.</translation>
    </message>
    <message>
        <source>Displays help including Qt specific options.</source>
        <translation>Displays help including Qt specific options.</translation>
    </message>
    <message>
        <source>Displays version information.</source>
        <translation>Displays version information.</translation>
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
    <name>WarnTimeDialog</name>
    <message>
        <source>Time warning</source>
        <translation>Time warning</translation>
    </message>
    <message>
        <source>Tell me before this computer&apos;s printer time ends:</source>
        <translation>Tell me before this computer&apos;s printer time ends:</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Never</translation>
    </message>
    <message>
        <source> s before</source>
        <translation> s before</translation>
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
        <source>This computer holds the device of %1. Release it and delete the server?</source>
        <translation>This computer holds the device of %1. Release it and delete the server?</translation>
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
    <message>
        <source>The log file %1 cannot be opened.</source>
        <translation type="vanished">The log file %1 cannot be opened.</translation>
    </message>
    <message>
        <source>without a time limit</source>
        <translation>without a time limit</translation>
    </message>
    <message>
        <source>until %1</source>
        <translation type="vanished">until %1</translation>
    </message>
    <message>
        <source>Server: %1</source>
        <translation>Server: %1</translation>
    </message>
    <message>
        <source>Address: %1</source>
        <translation>Address: %1</translation>
    </message>
    <message>
        <source>MAC address: %1</source>
        <translation>MAC address: %1</translation>
    </message>
    <message>
        <source>Held by this computer %1</source>
        <translation>Held by this computer %1</translation>
    </message>
    <message>
        <source>Held by %1 %2</source>
        <translation>Held by %1 %2</translation>
    </message>
    <message>
        <source>Stored passwords cannot be read: no secret store is available. Their servers wait until it is, or until you enter the password again.</source>
        <translation>Stored passwords cannot be read: no secret store is available. Their servers wait until it is, or until you enter the password again.</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>it cannot be read</source>
        <translation>it cannot be read</translation>
    </message>
    <message>
        <source>some of its text is not settings</source>
        <translation>some of its text is not settings</translation>
    </message>
    <message>
        <source>it cannot be written</source>
        <translation>it cannot be written</translation>
    </message>
    <message>
        <source>The settings file %1 cannot be read in full: %2. What could be read is used, and the file as it was is kept as %3.</source>
        <translation>The settings file %1 cannot be read in full: %2. What could be read is used, and the file as it was is kept as %3.</translation>
    </message>
    <message>
        <source>The settings file %1 cannot be used: %2. Changes are kept until the program ends.</source>
        <translation>The settings file %1 cannot be used: %2. Changes are kept until the program ends.</translation>
    </message>
    <message>
        <source>Requesting…</source>
        <translation>Requesting…</translation>
    </message>
    <message>
        <source>Releasing…</source>
        <translation>Releasing…</translation>
    </message>
    <message>
        <source>Connect takes the printer without a time limit</source>
        <translation>Connect takes the printer without a time limit</translation>
    </message>
    <message>
        <source>Connect takes the printer for %1 (%2 s)</source>
        <translation>Connect takes the printer for %1 (%2 s)</translation>
    </message>
    <message>
        <source>Time left: %1</source>
        <translation>Time left: %1</translation>
    </message>
    <message>
        <source>Printer time ends soon</source>
        <translation>Printer time ends soon</translation>
    </message>
    <message>
        <source>%1: %2 left.</source>
        <translation>%1: %2 left.</translation>
    </message>
    <message>
        <source>Extend</source>
        <translation>Extend</translation>
    </message>
    <message>
        <source>Printer time ended</source>
        <translation>Printer time ended</translation>
    </message>
    <message>
        <source>%1 is no longer held by this computer.</source>
        <translation>%1 is no longer held by this computer.</translation>
    </message>
    <message>
        <source>Printer taken by another computer</source>
        <translation>Printer taken by another computer</translation>
    </message>
    <message>
        <source>Printer is yours</source>
        <translation>Printer is yours</translation>
    </message>
    <message>
        <source>%1 is now held by this computer.</source>
        <translation>%1 is now held by this computer.</translation>
    </message>
    <message>
        <source>Connect when free</source>
        <translation>Connect when free</translation>
    </message>
    <message>
        <source>%1: held without a time limit</source>
        <translation>%1: held without a time limit</translation>
    </message>
    <message>
        <source>Printers held by this computer:</source>
        <translation>Printers held by this computer:</translation>
    </message>
    <message>
        <source>No printer held by this computer</source>
        <translation>No printer held by this computer</translation>
    </message>
    <message>
        <source>Open ZarnVirtualUSB</source>
        <translation>Open ZarnVirtualUSB</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Waiting to take the printer as soon as it is free. Click to cancel.</source>
        <translation>Waiting to take the printer as soon as it is free. Click to cancel.</translation>
    </message>
    <message>
        <source>Take the printer as soon as the other computer lets it go.</source>
        <translation>Take the printer as soon as the other computer lets it go.</translation>
    </message>
    <message>
        <source>%1: taken again when the time ends.</source>
        <translation>%1: taken again when the time ends.</translation>
    </message>
    <message>
        <source>Printer not taken again</source>
        <translation>Printer not taken again</translation>
    </message>
    <message>
        <source>%1 could not be taken again when its time ended.</source>
        <translation>%1 could not be taken again when its time ended.</translation>
    </message>
    <message>
        <source>The keyring was not unlocked, so the stored passwords cannot be read. Their servers wait until it is unlocked, or until you enter the password again.</source>
        <translation>The keyring was not unlocked, so the stored passwords cannot be read. Their servers wait until it is unlocked, or until you enter the password again.</translation>
    </message>
    <message>
        <source>Waiting for the password from the secret store</source>
        <translation>Waiting for the password from the secret store</translation>
    </message>
    <message>
        <source>Waiting for the keyring to be unlocked</source>
        <translation>Waiting for the keyring to be unlocked</translation>
    </message>
    <message>
        <source>UDP port %1, where the servers answer, is taken by another program (perhaps ZarnVirtualUSB of another user of this computer): this window gets no answers and shows every server Offline until that program ends.</source>
        <translation>UDP port %1, where the servers answer, is taken by another program (perhaps ZarnVirtualUSB of another user of this computer): this window gets no answers and shows every server Offline until that program ends.</translation>
    </message>
    <message>
        <source>The USB client&apos;s channel %1 belongs to another user of this computer (perhaps their ZarnVirtualUSB runs): no printer can be attached here for you until it ends.</source>
        <translation>The USB client&apos;s channel %1 belongs to another user of this computer (perhaps their ZarnVirtualUSB runs): no printer can be attached here for you until it ends.</translation>
    </message>
    <message>
        <source>Printing…</source>
        <translation>Printing…</translation>
    </message>
    <message>
        <source>Print jobs waiting or printing: %1</source>
        <translation>Print jobs waiting or printing: %1</translation>
    </message>
    <message>
        <source>Give back after printing</source>
        <translation>Give back after printing</translation>
    </message>
    <message>
        <source>Seconds a printer taken for print jobs stays connected after the last job:</source>
        <translation>Seconds a printer taken for print jobs stays connected after the last job:</translation>
    </message>
    <message>
        <source>The program&apos;s start at login could not be changed.</source>
        <translation>The program&apos;s start at login could not be changed.</translation>
    </message>
    <message>
        <source>Disconnect %1</source>
        <translation>Disconnect %1</translation>
    </message>
    <message>
        <source>Connect %1</source>
        <translation>Connect %1</translation>
    </message>
    <message>
        <source>No print servers yet. Press Add to find yours.</source>
        <translation>No print servers yet. Press Add to find yours.</translation>
    </message>
    <message>
        <source>Print queue: %1 (missing)</source>
        <translation>Print queue: %1 (missing)</translation>
    </message>
    <message>
        <source>Print queue: %1</source>
        <translation>Print queue: %1</translation>
    </message>
    <message>
        <source>with %1 left</source>
        <translation>with %1 left</translation>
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
    <message>
        <source>Show log</source>
        <translation>Show log</translation>
    </message>
    <message>
        <source>Time warning…</source>
        <translation>Time warning…</translation>
    </message>
    <message>
        <source>Close to tray</source>
        <translation>Close to tray</translation>
    </message>
    <message>
        <source>Start at login</source>
        <translation>Start at login</translation>
    </message>
    <message>
        <source>Give back after printing…</source>
        <translation>Give back after printing…</translation>
    </message>
</context>
</TS>
