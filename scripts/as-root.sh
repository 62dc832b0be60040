# Runs commands as root for the project's scripts. Source it from bash.
#   zarn_as_root WHAT CMD...   runs CMD directly when we are root, else through sudo. Without
#                              sudo it says that WHAT needs root and how to get it, and fails.
zarn_as_root()
{
    local what=$1
    shift
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null; then
        sudo "$@"
    else
        echo "$what needs root. This user is not root and sudo is not installed: run the same" >&2
        echo "command as root (su -), or let root install sudo and give this user its rights" >&2
        echo "    apt-get install sudo && adduser $(id -un) sudo" >&2
        echo "and log in again." >&2
        return 1
    fi
}
