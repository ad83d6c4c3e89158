// Included by every header of the back ends: they are for the back ends and their own tests
// only. The toolkit's widgets reach the screen through txt_sdl.h; a widget that includes a
// back end's header, by whatever path, does not compile.
#pragma once

#ifndef TXT_PLATFORM_INTERNAL
#error "a header of the text screen's back ends (textscreen/platform/), outside them"
#endif
