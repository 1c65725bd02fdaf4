#pragma once
// A test installation made the way a first start makes it: administrator
// ANA (CPF 529.982.247-25, password "s3nha"), unit 01 of Sousa-PB, year 2021.
#include "core/Contexto.h"
#include "db/Database.h"
#include "shell/Bancos.h"
#include "shell/PrimeiraInstalacao.h"

#include "ScriptedInteraction.h"
#include "TempProgramFolder.h"

#include <gtest/gtest.h>

class InstalacaoDeTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        using namespace tavrin;
        ctx().iniciar();
        ctx().PastaPrograma = pasta.path();
        test::ScriptedInteraction s;
        s.yes().type("Ana").type("529.982.247-25").type("s3nha").type("s3nha")
            .type("Prefeitura Municipal de Sousa").type("Sousa").choose(13).type(pasta.path() + "Dados").type("2021");
        ASSERT_TRUE(InstalacaoAusente());
        ASSERT_TRUE(ExecutarPrimeiraInstalacao()) << s.messages().join("|").toStdString();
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
