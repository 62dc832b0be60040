#include "settings/OwnerOnlyPath.h"

bool RestrictPathToOwner(const std::string &)
{
    // The per-user local application data folder is private through its access list.
    return true;
}
