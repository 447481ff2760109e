#include "journal/IcpLabs.h"

QString IcpLabDisplayName(int vendor) {
    switch (vendor) {
    case 1: return QStringLiteral("Fauna Marin");
    case 2: return QStringLiteral("ATI");
    case 3: return QStringLiteral("reef zlements");
    default: return {};
    }
}
