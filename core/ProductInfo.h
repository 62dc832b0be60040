#pragma once
// The product's name and version as the user sees them: the window titles and the
// single-instance key are built from these, so every place shows the same text.

#include <QString>

inline QString ProductTitle()
{
    return QStringLiteral("Halvane打印机服务器扫描工具");
}

inline QString VersionText()
{
    return QStringLiteral("V1.0.25");
}

// The title, one blank, the version.
inline QString WindowTitle()
{
    return QStringLiteral("%1 %2").arg(ProductTitle(), VersionText());
}
