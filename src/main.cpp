/*
 * Hands the command line to the application object and returns its exit code.
 */
#include "app/kv_app.h"

int main(int argc, char** argv)
{
    CKVApp app;
    return app.Run(argc, argv);
}
