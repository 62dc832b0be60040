/*
 * Sets one environment variable unless it exists already, even with an empty value.
 */
#include "app/RasterOnlyDisplay.h"

#include <QByteArray>
#include <QtGlobal>

void UseRasterOnlyDisplay()
{
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", QByteArrayLiteral("none"));
}
