#pragma once
// Seawater equations: pure-water density, practical salinity from conductivity (PSS-78) and back,
// density from salinity (EOS-80 at one atmosphere) and back. Plain C++: no Qt and no other
// project header. Failures are marker values in the result, never errors:
//   kNoWaterDensity  -9999   no pure-water value for that degree
//   kNotConverged   -99999   an inversion did not meet its tolerance within 10,000 steps
//   0                        density outside 20..50 psu / 2..90 °C, conductivity below 0.01 psu

constexpr double kNoWaterDensity = -9999;
constexpr double kNotConverged = -99999;

// Density of pure water in g/cm³ from the table of whole degrees, or -9999.
double CalcH2ODens(int MyTemperature);
// Density of pure water in g/cm³, interpolated between whole degrees. The interpolation uses the
// table as it stands: a degree in a gap of the table gives a meaningless value (callers decide).
// The temperature counts in hundredths of a degree (rounded); one that is not finite gives -9999.
// The same in every locale: no text is involved.
double DensityH2O(double MyTemperature);
// Practical salinity from the conductivity ratio Rt at t °C.
double s_Rt(double t, double Rt);
// Practical salinity from conductivity in mS/cm at temp °C and pressure in dbar.
double Cond2Salinity(double Conductivity, double temp, double pressure);
// Conductivity in mS/cm of a salinity at temp °C and pressure in dbar; 0 below 0.01 psu, -99999
// when the ratio search does not converge.
double Sal2Conductivity(double salinity, double temp, double pressure);
// Density in g/cm³ of seawater of salinity sal at temp °C; 0 outside 20..50 psu or 2..90 °C.
double Salinity2Density(double temp, double sal);
// Practical salinity of seawater of the given density in g/cm³ at temp °C, or -99999.
double Density2Salinity(double temp, double density);
