#pragma once
// The localisation terms that code names directly, as one list from which
// ScriptLocalization's accessors and ScriptTerms' constants are both made.
//
// X(member, "key"): one row per term, in ordinal (byte-by-byte) order of the
// keys, so "." sorts before digits, upper-case letters, "_" and lower-case
// letters. The member is the key with every "." replaced by "_", cut to its
// first 50 characters; the key itself is always whole. Add a term by adding
// its row in order: the accessor and the constant follow.
//
// Keys that code passes to ScriptLocalization::Get as literals and that have
// no row here ("TXT_TIME_D", "TXT_TIME_H", "TXT_TIME_M", "TXT_TIME_S",
// "TXT_TIME_MS", "TXT_RANK", "TXT_TAP", "TXT_DAY_NUMBER",
// "TXT_DRAGON_TYPE_DESCRIPTION") must still be in the term data.
#define CINDERVALE_SCRIPT_TERMS(X)                                                                                   \
    X(TXT_ACCOUNT_CLAIMED_DETAILS, "TXT_ACCOUNT_CLAIMED_DETAILS")                                                    \
    X(TXT_ACCOUNT_CLAIMED_TITLE, "TXT_ACCOUNT_CLAIMED_TITLE")                                                        \
    X(TXT_ADREWARD_TITLE, "TXT_ADREWARD_TITLE")                                                                      \
    X(TXT_ASCENSION_REWARD, "TXT_ASCENSION_REWARD")                                                                  \
    X(TXT_BUILDING_IMAGE_DB, "TXT_BUILDING_IMAGE_DB")                                                                \
    X(TXT_CANCEL, "TXT_CANCEL")                                                                                      \
    X(TXT_CANT_CONNECT_SERVER, "TXT_CANT_CONNECT_SERVER")                                                            \
    X(TXT_CURRENCY_REWARD, "TXT_CURRENCY_REWARD")                                                                    \
    X(TXT_D3_NIS_02_5_DIALOG_01, "TXT_D3_NIS_02.5_DIALOG_01")                                                        \
    X(TXT_D3_NIS_02_DIALOG_01, "TXT_D3_NIS_02_DIALOG_01")                                                            \
    X(TXT_ERROR_LOADING_GAMEPLAY_DESCRIPTION, "TXT_ERROR_LOADING_GAMEPLAY_DESCRIPTION")                              \
    X(TXT_ERROR_LOADING_GAMEPLAY_TITLE, "TXT_ERROR_LOADING_GAMEPLAY_TITLE")                                          \
    X(TXT_FAILED_ASSET_BUNDLES_MESSAGE, "TXT_FAILED_ASSET_BUNDLES_MESSAGE")                                          \
    X(TXT_FAILED_ASSET_BUNDLES_TITLE, "TXT_FAILED_ASSET_BUNDLES_TITLE")                                              \
    X(TXT_FETCHING_DATABASE, "TXT_FETCHING_DATABASE")                                                                \
    X(TXT_FETCH_ASSET_BUNDLES_MESSAGE, "TXT_FETCH_ASSET_BUNDLES_MESSAGE")                                            \
    X(TXT_FETCH_ASSET_BUNDLES_TITLE, "TXT_FETCH_ASSET_BUNDLES_TITLE")                                                \
    X(TXT_FIRST_FETCH_ASSET_BUNDLES_MESSAGE, "TXT_FIRST_FETCH_ASSET_BUNDLES_MESSAGE")                                \
    X(TXT_FORCE_UPDATE_MESSAGE, "TXT_FORCE_UPDATE_MESSAGE")                                                          \
    X(TXT_FORCE_UPDATE_TITLE, "TXT_FORCE_UPDATE_TITLE")                                                              \
    X(TXT_GACHA_REWARD, "TXT_GACHA_REWARD")                                                                          \
    X(TXT_INFINITY, "TXT_INFINITY")                                                                                  \
    X(TXT_LOADING_GAMEPLAY, "TXT_LOADING_GAMEPLAY")                                                                  \
    X(TXT_OK, "TXT_OK")                                                                                              \
    X(TXT_PUSHNOTE_GOALCOMPLETE, "TXT_PUSHNOTE_GOALCOMPLETE")                                                        \
    X(TXT_REWARD, "TXT_REWARD")                                                                                      \
    X(TXT_SERVER_ERROR, "TXT_SERVER_ERROR")                                                                          \
    X(TXT_SYNCING_SERVER, "TXT_SYNCING_SERVER")                                                                      \
    X(TXT_TIMER_TRUNK_REWARD, "TXT_TIMER_TRUNK_REWARD")                                                              \
    X(TXT_YES, "TXT_YES")                                                                                            \
    X(shrd_category_ascension_hard_currency_bonus_additi, "shrd_category_ascension_hard_currency_bonus_additive")    \
    X(shrd_category_ascension_hard_currency_bonus_multip,                                                            \
      "shrd_category_ascension_hard_currency_bonus_multiplicative")
