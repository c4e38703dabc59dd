#include "pdf417/pdf417.h"
