/*
 * Holds the address shared by every session started without its own.
 */
#include "engine/net/session_address.h"

namespace eng {

SessionAddress& SessionAddress::Default() {
    static SessionAddress address;
    return address;
}

}  // namespace eng
