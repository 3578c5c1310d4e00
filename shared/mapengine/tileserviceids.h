#pragma once

// Identifier texts (what the settings file stores) and display names (what the
// settings dialog shows) of the tile services and their options, defined in
// tileserviceids.cpp. Every conversion is total: a value outside a table falls
// back to the table's value 0. They are static members of the provider
// classes, so callers that only need the texts include this header.
#include "tileprovider.h"
#include "tileproviderbing.h"
#include "tileproviderfaa.h"
#include "tileprovidergoogle.h"
#include "tileprovideropenaip.h"
#include "tileprovidertianditu.h"
#include "tileprovidertiandituannotation.h"
