#pragma once

#include <filesystem>

#include "services/ad_mode.h"
#include "services/service_settings.h"

namespace plat {
class ComponentRegistry;
class Engine;
}  // namespace plat

// Starts the ad, analytics, attribution and social services of a run: the analytics log at
// <dataDir>/analytics.jsonl, the settings from <assets>/config/services.json, the house ad
// in the given mode and the ad switch read from <assets>/streaming/ad.txt. The services live
// on the scene object "Services"; the SDKs start on the next frame.
void InstallServices(plat::Engine& engine, const std::filesystem::path& dataDir, AdMode mode);
// The same with settings given by the caller (tests, tools).
void InstallServices(plat::Engine& engine, const std::filesystem::path& dataDir, AdMode mode,
                     const ServiceSettings& settings);

// Makes the service components known to templates.
void RegisterServiceComponents(plat::ComponentRegistry& registry);
