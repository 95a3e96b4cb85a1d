/*
 * Creates the one shared clipboard on first call, starting empty.
 */
#include "controls/grid/GridClipboard.h"

GridClipboard& GridClipboard::Shared()
{
    static GridClipboard clipboard;
    return clipboard;
}
