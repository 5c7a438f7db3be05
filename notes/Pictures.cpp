#include "notes/Pictures.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitResources() { Q_INIT_RESOURCE(resources); }

namespace tonalux {

void LoadNotePictures()
{
    static const bool loaded = (InitResources(), true);
    (void)loaded;
}

} // namespace tonalux
