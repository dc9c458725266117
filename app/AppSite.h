// The program's open site, the one the application object works on and hands to the main frame. It
// lives as long as the process (it is never destroyed, so that no object of it outlives the
// libraries it comes from at exit). Code below the application object is given the site instead.
#pragma once

#include "Site.h"

CSite& AppSite();
