#include "core/data_providers/list_waiter.h"
