#include "features/payroll/domain/list_waiter.h"
