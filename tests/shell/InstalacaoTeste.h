#pragma once
// A test installation made the way a first start makes it: administrator
// ANA LIMA (CPF 529.982.247-25, password "s3nha"), unit 01 of Sousa-PB, year 2021.
#include "core/Contexto.h"
#include "db/Database.h"
#include "shell/Bancos.h"
#include "shell/CriacaoBancoAno.h"
#include "shell/PrimeiraInstalacao.h"

#include "AnosGeradosTeste.h"
#include "ScriptedInteraction.h"
#include "TempProgramFolder.h"

#include <gtest/gtest.h>

// The fields of the installation form as a new user fills them in.
inline tavrin::DadosInstalacao DadosInstalacaoDeTeste(const QString& pastaPrograma)
{
    return {"Ana Lima", "529.982.247-25",        "s3nha", "s3nha", "Prefeitura Municipal de Sousa", "Sousa",
            "PARAÍBA",  pastaPrograma + "Dados", "2021"};
}

class InstalacaoDeTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        using namespace tavrin;
        ctx().iniciar();
        ctx().PastaPrograma = pasta.path();
        ASSERT_TRUE(InstalacaoAusente());
        // The model of the year databases, which the first start builds from
        // the scripts (GarantirBancoModelo), is built once per build of the
        // test program and copied in; the rest of the installation runs as a
        // first start runs it. The model's own building is the tests' of
        // PrimeiraInstalacao that make a folder of their own.
        {
            db::Database modelo;
            const QString caminho = pasta.path() + "Config/DBKVEL.FDB";
            test::abrirBancoGuardado(modelo, caminho, QStringLiteral("modelo-instalacao/2021"), [&] {
                GarantirBancoModelo(2021);
                modelo.connect(caminho);
            });
            modelo.disconnect();
        }
        CriarInstalacao(DadosInstalacaoDeTeste(pasta.path()));
        ASSERT_FALSE(InstalacaoAusente());
    }
    void TearDown() override
    {
        tavrin::BancoAno().disconnect();
        tavrin::BancoAcesso().disconnect();
    }

    tavrin::db::Database& acesso()
    {
        if (!tavrin::BancoAcesso().connected())
            tavrin::BancoAcesso().connect(pasta.path() + "DBACESSO.FDB");
        return tavrin::BancoAcesso();
    }

    tavrin::test::TempProgramFolder pasta;
};
