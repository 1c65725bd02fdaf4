#pragma once
// The 2021 year fixture with the planning rows: revenue codes (one of them a
// deduction), fontes (009 inactive), the managing unit, a nature of element
// 09, the intra subfunction 601 and a second action; each test starts with
// empty PPA tables and LOA year 2022 at PPA period 2.
#include "BancoTeste.h"
#include "db/Query.h"
#include "planning/DotacoesLOA.h"
#include "planning/ReceitasLOA.h"

#include <QStringList>

namespace tavrin::test {

inline const QString kCpf = QStringLiteral("52998224725");
inline const QString kReceita = QStringLiteral("1112500101");
inline const QString kDeducao = QStringLiteral("9111250111");

class Planejamento : public BancoAnoTeste {
protected:
    static void SetUpTestSuite()
    {
        BancoAnoTeste::SetUpTestSuite();
        const char* linhas[] = {
            "insert into TBRECEITA (CODIGO, DESCR, VERSAO, ACEITA) values ('1112500101', 'IPTU PROPRIO', 1, 'S')",
            "insert into TBRECEITA (CODIGO, DESCR, VERSAO, ACEITA) values ('9111250111', 'DEDUCAO FUNDEB', 1, 'S')",
            "insert into TBFONTE (CODIGO, DESCR, ATIVA, VERSAO) values ('001', 'RECURSOS ORDINARIOS', 'S', 1)",
            "insert into TBFONTE (CODIGO, DESCR, ATIVA, VERSAO) values ('002', 'EDUCACAO', 'S', 1)",
            "insert into TBFONTE (CODIGO, DESCR, ATIVA, VERSAO) values ('003', 'SAUDE', 'S', 1)",
            "insert into TBFONTE (CODIGO, DESCR, ATIVA, VERSAO) values ('009', 'INATIVA', 'N', 1)",
            "insert into TBEMPRESA (CNPJ, RAZSOC, UND_GESTORA) values ('11222333000181', 'PREFEITURA', '201001')",
            "insert into TBNDESP (CODIGO, DESCR) values ('3390090000', 'SALARIO FAMILIA')",
            "insert into TBSUBFUNCAO (CODIGO, DESCR) values ('601', 'INTRA')",
            "insert into TBACAO (CODIGO, TIPO, DESCR) values ('2002', 'A', 'OUTRA')",
        };
        for (const char* l : linhas)
            banco().execute(QString::fromUtf8(l));
        // The windows run on the program's edition; the plan's history on the old one.
        for (const QString& codigo : {kReceita, kDeducao})
            banco().execute(QStringLiteral("insert into TBRECEITA (CODIGO, DESCR, VERSAO, ACEITA) "
                                           "select CODIGO, DESCR, :v, ACEITA from TBRECEITA where CODIGO = :c"),
                            {{"c", codigo}, {"v", kVersaoReceitaPadrao}});
    }
    void SetUp() override
    {
        BancoAnoTeste::SetUp();
        for (const char* t : {"RECEITA", "DESPESA", "TBRECEITAFONTE"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        banco().execute(QStringLiteral("update TBNOTAS set ANOLOA = '2022', PERIODOLOA = '2'"));
    }
    static ContextoLOA contexto() { return {QStringLiteral("2021"), QStringLiteral("1"), QStringLiteral("1"), kCpf}; }
    static QStringList linhas(const QString& sql)
    {
        db::Query q(banco());
        q.setSql(sql);
        q.open();
        QStringList r;
        for (; !q.eof(); q.next()) {
            QStringList c;
            for (int i = 0; i < static_cast<int>(q.columns().size()); ++i)
                c << q.field(i).asString().trimmed();
            r << c.join(QLatin1Char('|'));
        }
        return r;
    }
    static void divisoes(std::initializer_list<std::pair<const char*, const char*>> fontes)
    {
        for (const auto& [fonte, pct] : fontes)
            banco().execute(QStringLiteral("insert into TBRECEITAFONTE (RECEITA, FONTE, PERCENTUAL, VERSAO_REC) "
                                           "values (:r, :f, :p, 1)"),
                            {{"r", kReceita}, {"f", fonte}, {"p", dinheiro(QString::fromLatin1(pct))}});
    }
    static DotacaoLOA dotacao(const char* ndesp = "3390300000", const char* subfuncao = "122",
                              const char* fonte = "001")
    {
        DotacaoLOA d;
        d.controle = QStringLiteral("12");
        d.orgao = QStringLiteral("02001");
        d.funcao = QStringLiteral("04");
        d.subfuncao = QString::fromLatin1(subfuncao);
        d.programa = QStringLiteral("0002");
        d.acao = QStringLiteral("2001");
        d.ndesp = QString::fromLatin1(ndesp);
        d.fonte = QString::fromLatin1(fonte);
        d.vlProposta = dinheiro("500.00");
        return d;
    }
    static PlanoLOA plano(int periodo = 2) { return {QStringLiteral("2022"), periodo}; }
};

} // namespace tavrin::test
