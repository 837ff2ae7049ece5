#pragma once
// Every record of the client endpoint set.
#include "backend/api/AccountLinkModels.h"
#include "backend/api/AccountModels.h"
#include "backend/api/CatalogModels.h"
#include "backend/api/ClientModelTypes.h"
#include "backend/api/CloudCodeModels.h"
#include "backend/api/CompensationModels.h"
#include "backend/api/LiveEventModels.h"
#include "backend/api/LoginModels.h"
#include "backend/api/StatisticModels.h"
#include "backend/api/TitleDataModels.h"
#include "backend/api/UserDataModels.h"
