#include "shell/Estados.h"

#include <gtest/gtest.h>

using namespace tavrin;

TEST(Estados, TituloEstado)
{
    struct {
        const char* estado;
        const char* titulo;
    } cases[] = {
        {"PARAÍBA", "ESTADO DA PARAÍBA"},
        {"BAHIA", "ESTADO DA BAHIA"},
        {"SÃO PAULO", "ESTADO DE SÃO PAULO"},
        {"RODÔNIA", "ESTADO DE RODÔNIA"},
        {"", "ESTADO DE "},
        {"MARANHÃ", "ESTADO DO MARANHÃ"},
        {"RIO GRANDE DO NORTE", "ESTADO DO RIO GRANDE DO NORTE"},
        {"DISTRITO FEDERAL", "DISTRITO FEDERAL"},
        {"MARANHÃO", "anterior"},
        {"paraíba", "anterior"},
    };
    for (auto c : cases)
        EXPECT_EQ(TituloEstadoPara(QString::fromUtf8(c.estado), "anterior"), QString::fromUtf8(c.titulo)) << c.estado;
    for (const QString& e : EstadosBrasileiros())
        EXPECT_NE(TituloEstadoPara(e, "x"), "x") << e.toStdString();
}

TEST(Estados, SiglaDoEstadoGuardado)
{
    EXPECT_EQ(SiglaEstado("PARAÍBA"), "PB");
    EXPECT_EQ(SiglaEstado("MARANHÃ"), "MA");
    EXPECT_EQ(SiglaEstado("RODÔNIA"), "RO");
    EXPECT_EQ(SiglaEstado("TOCANTINS"), "TO");
    EXPECT_EQ(SiglaEstado("MARANHÃO"), "");
    QStringList siglas;
    for (const QString& e : EstadosBrasileiros())
        siglas << SiglaEstado(e);
    siglas.removeDuplicates();
    EXPECT_EQ(siglas.size(), 26);
    // The list of a UF field: the same 26, in alphabetical order.
    siglas.sort();
    EXPECT_EQ(SiglasEstados(), siglas);
}
