/*
 * Maps a controller error code to the halt calls, texts and button behaviour that go with it. The
 * result is built afresh on each call and returned by value, so callers share no state. The error
 * dialog takes the texts and button settings and does not issue the halt calls itself.
 */
#include "machine/controller/dcc_error_table.h"

DccErrorText DescribeDccError(int code)
{
    // Starts with buttons untouched and OK not stopping; each case overrides only what differs.
    DccErrorText e;
    switch (code) {
    case 1:
        e.calls = {MotionCall::Stop, MotionCall::Abort};
        e.title = "Missed Measurement Point";
        e.message = "The system expected a probe trip, but the probe did not contact the part.";
        break;
    case 2:
        e.calls = {MotionCall::Stop};
        e.title = "Unexpected Probe Trip";
        e.message = "The probe unexpectedly came in contact with a foreign object. Move the probe to a safe "
                    "location. Press CONTINUE to resume, or ABORT to stop the program.";
        e.setButtons = true;
        e.continueText = "Continue";
        e.okText = "Abort";
        e.stopOnOk = true;
        break;
    case 3:
        e.calls = {MotionCall::Abort, MotionCall::Stop};
        e.title = "Move out of limits";
        e.message = "A move command that was outside of the machine volume was sent to the machine.\n"
                    "Press OK to stop the program.";
        // continueText stays empty while setButtons is true, so the dialog hides Continue and
        // leaves OK as the only answer. Code 4 does the same.
        e.setButtons = true;
        e.okText = "OK";
        e.stopOnOk = true;
        break;
    case 4:
        e.calls = {MotionCall::Abort, MotionCall::Stop};
        e.title = "General Error";
        e.message = "A General error occured. Please contact TKRN. You must restart the current inspection!";
        e.setButtons = true;
        e.okText = "OK";
        e.stopOnOk = true;
        break;
    // Takes every code outside 1 to 4, including 0 and negative values.
    default:
        e.calls = {MotionCall::Abort, MotionCall::Stop};
        e.title = "Unknown Error";
        e.message = "The drive reported an unknown error. Please contact TKRN";
        break;
    }
    return e;
}
