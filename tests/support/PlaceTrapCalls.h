#pragma once

#ifdef __cplusplus
extern "C" {
#endif

/* Who judges the file calls of PlaceTrapCalls.c. Both are called with errno kept, and with every file
 * call they make themselves passed on unjudged. */
typedef struct PorvalisPlaceJudge {
    /* Whether the calling thread is watched; asked first, on every call, so it costs little. */
    int (*onWindowThread)(void);
    /* Whether the call `call` on the absolute, not normalised, path `place` is caught: it then fails
     * with EIO. */
    int (*caught)(const char* call, const char* place);
} PorvalisPlaceJudge;

/* Sets the judge, which must live while it is set; null: no call is judged. */
void porvalis_place_trap_set(const PorvalisPlaceJudge* judge);

#ifdef __cplusplus
}
#endif
