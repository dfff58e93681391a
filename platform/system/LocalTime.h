#pragma once

// Without TZ the C library reads the zone file again at every local-time conversion, which
// makes reading dates slow; pin it to the system's zone when it is not set. Call first in main.
void PinLocalTimeZone();
