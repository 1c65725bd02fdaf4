#include "GovernoTeste.h"
