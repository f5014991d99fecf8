// vpack command line: build, unpack and info. Exit status 0 on success, 1 when the command
// failed (after a message on standard error), 2 on a wrong command line.
#include <CLI/CLI.hpp>
#include <iostream>

#include "vpack/commands.h"

int main(int argc, char** argv) {
  CLI::App app{"vpack: packs a project folder into a game file, and unpacks a game file"};
  app.require_subcommand(1);

  std::string buildFolder, buildOutput, buildRunner;
  CLI::App* build = app.add_subcommand("build", "project folder -> game file");
  build->add_option("DIR", buildFolder, "the project folder")->required();
  build->add_option("-o,--output", buildOutput,
                    "the game file to write (default: the folder's name with .vgame, beside it)");
  build->add_option("--runner", buildRunner,
                    "a vrun executable to put in front of the data; the result runs the game");

  std::string unpackFile, unpackFolder;
  CLI::App* unpack = app.add_subcommand("unpack", "game file -> project folder");
  unpack->add_option("FILE", unpackFile, "the game file")->required();
  unpack->add_option("DIR", unpackFolder, "the project folder to create (new or empty)")
      ->required();

  std::string infoFile;
  CLI::App* info = app.add_subcommand("info", "settings and resource tables, one line each");
  info->add_option("FILE", infoFile, "the game file")->required();

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    int status = app.exit(error);
    return status == 0 ? 0 : 2;
  }

  if (build->parsed()) {
    vrun::BuildOptions options;
    options.projectFolder = buildFolder;
    if (!buildOutput.empty()) options.output = buildOutput;
    if (!buildRunner.empty()) options.runner = buildRunner;
    return vrun::RunBuild(options, std::cout, std::cerr);
  }
  if (unpack->parsed()) return vrun::RunUnpack(unpackFile, unpackFolder, std::cout, std::cerr);
  return vrun::RunInfo(infoFile, std::cout, std::cerr);
}
