/* Compiled as C: the interface header must be valid C, and the shared library
 * must export the functions under their plain names. */
#include "TLV_Kovlink/api/Kovlink.h"

#include <stdio.h>
#include <string.h>

static int failures = 0;

/* A failed check is counted and the run goes on, so one run reports all failures. The do/while (0)
   makes the macro a single statement that can stand before an else. */
#define CHECK(condition)                                                        \
    do {                                                                        \
        if (!(condition)) {                                                     \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            ++failures;                                                         \
        }                                                                       \
    } while (0)

static void onError(int code, const char* text, HController ctrl)
{
    (void)code;
    (void)text;
    (void)ctrl;
}

static void onValueChanged(HController ctrl, HNodeObject node, void* user)
{
    (void)ctrl;
    (void)node;
    (void)user;
}

int main(void)
{
    TLV_FEATURELIST* features;
    TLV_NODEINFO* info;
    char name[8];
    VAR_TYPE type = VAR_TYPE_REAL64;

    CHECK(InitKovlink() == 0);
    CHECK(IsInitialized() == 1);
    CHECK(strcmp(GetKovlinkVersionString(), "1.1.8.9999") == 0);
    CHECK(ControllerCount() == 0);
    /* Pins the number behind the enumerator, which callers compiled earlier already contain. */
    CHECK(type == 4);

    /* An invalid handle still yields a list, empty but allocated, that must be destroyed;
       GetNodeInfoExt below returns NULL instead. */
    features = GetFeatureList(TLV_INVALID_HANDLE_VALUE);
    CHECK(features != NULL);
    /* Needed because CHECK does not stop at a null pointer. */
    if (features) {
        CHECK(features->count == 0);
        CHECK(features->features == NULL);
    }
    DestroyFeatureList(features);
    DestroyFeatureList(NULL);

    info = GetNodeInfoExt(TLV_INVALID_HANDLE_VALUE, 1, TLV_NODEINFO_ALL);
    CHECK(info == NULL);
    DestroyNodeInfo(info);

    CHECK(GetNodeFromCache(TLV_INVALID_HANDLE_VALUE, "usr.a") == TLV_INVALID_HANDLE_VALUE);
    CHECK(GetNodeName(TLV_INVALID_HANDLE_VALUE, 1, name, (int)sizeof name) == -15);
    CHECK(RegisterOnValueChangedGlobal(TLV_INVALID_HANDLE_VALUE, onValueChanged, NULL) == -15);
    CHECK(RegisterOnError(onError) == 0);
    CHECK(UnregisterOnErrorSingle(onError) == 0);
    /* The callback is already gone, so a second removal finds nothing. */
    CHECK(UnregisterOnErrorSingle(onError) == -12);
    CHECK(Log(7, "%d", 1) == -15);
    CHECK(GetUniqueHandle() > 0);

    /* Balances the one InitKovlink above. */
    CHECK(DeinitKovlink() == 0);
    CHECK(IsInitialized() == 0);
    if (failures)
        fprintf(stderr, "%d check(s) failed\n", failures);
    /* Reduced to 1 because an exit status may keep only eight bits, where 256 failures would read
       as 0. */
    return failures ? 1 : 0;
}
