#pragma once
// The model constant: fixed when the configurator is built for this converter model.

namespace cfr::model {
inline constexpr const char* SoftwareCode = "CFR4810";
inline constexpr const char* SoftwareDescription = "EtherNet/IP Slave / LoRaWAN - Converter";
inline constexpr const char* VersionCheckCode = "CFR4810";
inline constexpr const char* ConfiguratorVersion = "1.000";
inline constexpr const char* DocumentCode = "UMR4810";
inline constexpr const char* HardwareOrderCode = "GWR4810";
inline constexpr const char* TitleText = "Tavexo - Configurator CFR4810 EtherNet/IP Slave / LoRaWAN ";
// The maker's web site: home page, download page and version request share this host.
inline constexpr const char* MakerHost = "http://www.tavexo.com";
inline constexpr const char* MakerWebText = "www.tavexo.com";
inline constexpr const char* HomePagePath = "/HOME/default.asp";
inline constexpr const char* DownloadPagePath = "/Home/download/download.asp";
} // namespace cfr::model
