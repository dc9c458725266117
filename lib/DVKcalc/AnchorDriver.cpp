/*
 * Gives storage to the static print flag of the driver.
 */
#include "AnchorDriver.h"

CAnchorPrintFlag CAnchorDriver::printFlag;
