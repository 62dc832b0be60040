#pragma once

#include <QMetaType>

// The interface language. FollowSystem only appears as a stored value and is
// resolved to English or Chinese at start-up.
enum ELanguage : int {
    English = 0,
    Chinese = 1,
    FollowSystem = 2,
};

Q_DECLARE_METATYPE(ELanguage)
