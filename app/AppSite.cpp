/*
 * Creates the site on the first call and returns it afterwards.
 */
#include "AppSite.h"

CSite& AppSite() {
    static CSite* const site = new CSite;
    return *site;
}
