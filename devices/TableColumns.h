#pragma once
// The device table's columns (the row layout is described in devices/DeviceTableView.h).

enum TableColumn { IconColumn = 0, NameColumn, IpColumn, TimeColumn, OperateColumn, ColumnCount };
