#include "ClusterPostgresTeste.h"

#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

std::unique_ptr<ClusterPostgresTeste> clusterDoPrograma;
QString motivoClusterDoPrograma;

// Stops the server when the tests end, while the program still runs (a
// static's destructor comes after Qt and GoogleTest have gone).
class ParadaClusterPostgres : public ::testing::EmptyTestEventListener {
    void OnTestProgramEnd(const ::testing::UnitTest&) override { clusterDoPrograma.reset(); }
};

} // namespace

ClusterPostgresTeste* clusterPostgresDoPrograma(QString& motivo)
{
    static const bool iniciado = [] {
        clusterDoPrograma = ClusterPostgresTeste::iniciar(motivoClusterDoPrograma);
        ::testing::UnitTest::GetInstance()->listeners().Append(new ParadaClusterPostgres);
        return true;
    }();
    (void)iniciado;
    motivo = motivoClusterDoPrograma;
    return clusterDoPrograma.get();
}

} // namespace tavrin::test
