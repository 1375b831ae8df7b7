/*
 * Hands the parsed command line to the application and exits with its result.
 */
#include "App/Application.h"

int main(int argc, char** argv) {
    Velmora::App::Application app(Velmora::App::Options::Parse(argc, argv));
    return app.Run();
}
