/*
 * Gives planning report tests a year database whose work tables start empty, with helpers to seed
 * it and read results back. A test stores budget rows through dotacao and previsao, which first
 * call garantir so that the classification codes they point at exist. What a report then leaves in
 * TBREL01 comes back through coluna, one operator and one column at a time. The helpers are static
 * and share the connection from banco(), so they need the base SetUp to have run.
 */
#pragma once
// The 2021 year fixture with the planning rows the builders read: LOA
// appropriations and revenue forecasts, PPA revenue, and the work tables
// emptied before each test.
#include "BancoTeste.h"

#include "db/Query.h"

namespace tavrin::test {

// Work rows carry an OPERADOR and coluna filters on it, so two operators let a test tell one's
// rows from the other's.
inline const QString kOperadorA = QStringLiteral("52998224725");
inline const QString kOperadorB = QStringLiteral("11144477735");

class PlanejamentoTeste : public BancoAnoTeste {
protected:
    void SetUp() override
    {
        // GoogleTest calls just the most derived SetUp, so the base preparation runs only because
        // of this call.
        BancoAnoTeste::SetUp();
        for (const char* t :
             {"TBREL01", "TBRECFOR", "RECEITA", "TBRECEITAANTLOA", "TBRECEITAEXERCANT", "TBDESPESAEXERCANT"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    }
    // The defaults form a complete appropriation, so a test sets just the fields it is about. The
    // const char* amounts are not copied and must outlive the struct; string literals do.
    struct Dotacao {
        QString orgao = QStringLiteral("02001"), funcao = QStringLiteral("04"), subfuncao = QStringLiteral("122"),
                programa = QStringLiteral("0002"), acao = QStringLiteral("2001"), ndesp = QStringLiteral("3390300000");
        const char* proposta = "100.00";
        QString ov = QStringLiteral("O");
        QString ano = QStringLiteral("2022");
        const char* executado = "0"; // VL_VEATMES
        const char* lei = "0";
        QString fonte = QStringLiteral("001");
        QString fs = QStringLiteral("F");
        int especialidade = 0;
    };
    // Adds a classification row the appropriation points at, when missing.
    static void garantir(const char* tabela, const char* colunas, const QString& codigo, const char* resto)
    {
        // The select yields one row from RDB$DATABASE or none, so a registered code keeps its row.
        // CODIGO must come first in colunas, and resto is pasted in as SQL, quotes included. The
        // cast types the parameter and caps a code at ten characters.
        banco().execute(QStringLiteral("insert into %1 (%2) select cast(:c as varchar(10)), %3 from RDB$DATABASE "
                                       "where not exists (select 1 from %1 where CODIGO = :c)")
                            .arg(QLatin1String(tabela), QLatin1String(colunas), QLatin1String(resto)),
                        {{"c", codigo}});
    }
    static void dotacao(const Dotacao& d)
    {
        // Counts on across tests in the same process, so CONTROLE stays distinct but its value
        // depends on what ran before.
        static int controle = 0;
        garantir("TBNDESP", "CODIGO, DESCR", d.ndesp, "'NATUREZA'");
        garantir("TBFUNCAO", "CODIGO, DESCR", d.funcao, "'FUNCAO'");
        garantir("TBSUBFUNCAO", "CODIGO, DESCR", d.subfuncao, "'SUBFUNCAO'");
        garantir("TBPROGRAMA", "CODIGO, DESCR, TIPO", d.programa, "'PROGRAMA', 1");
        garantir("TBACAO", "CODIGO, TIPO, DESCR", d.acao, "'A', 'ACAO'");
        garantir("TBORGAO", "CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, PODER, UND_GESTORA, INCORPORADO", d.orgao,
                 "'ORGAO', 1, 'N', '1', '201001', 'N'");
        banco().execute(QStringLiteral("insert into TBLOADESPESAS (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, "
                                       "NDESP, FONTE, VL_PROPOSTA, "
                                       "VL_LEIATUAL, VL_VEMES, VL_VEATMES, OV, FS, ANOLOA, ESPECIALIDADE) values (:c, "
                                       ":orgao, :funcao, :sub, :prog, :acao, :ndesp, "
                                       ":fonte, :prop, :lei, 0, :exec, :ov, :fs, :ano, :esp)"),
                        {{"c", QString::number(++controle)},
                         {"orgao", d.orgao},
                         {"funcao", d.funcao},
                         {"sub", d.subfuncao},
                         {"prog", d.programa},
                         {"acao", d.acao},
                         {"ndesp", d.ndesp},
                         {"prop", dinheiro(QString::fromLatin1(d.proposta))},
                         {"lei", dinheiro(QString::fromLatin1(d.lei))},
                         {"exec", dinheiro(QString::fromLatin1(d.executado))},
                         {"ov", d.ov},
                         {"ano", d.ano},
                         {"fonte", d.fonte},
                         {"fs", d.fs},
                         {"esp", d.especialidade}});
    }
    static void previsao(const QString& codigo, int tipoLanc, const char* proposta,
                         const QString& ano = QStringLiteral("2022"), const char* lei = "0",
                         const QString& fonte = QStringLiteral("001"))
    {
        // garantir looks at CODIGO alone: a code already registered under another version gets no
        // version 1 row.
        garantir("TBRECEITA", "CODIGO, DESCR, VERSAO", codigo, "'RECEITA', 1");
        banco().execute(QStringLiteral("insert into TBLOARECEITA (CODIGO, ANOLOA, UND_GESTORA, FONTE, TIPO_LANC, "
                                       "VERSAO_REC, VL_PROPOSTA, VL_LEIATUAL) "
                                       "values (:codigo, :ano, '201001', :fonte, :tipo, 1, :prop, :lei)"),
                        {{"codigo", codigo},
                         {"ano", ano},
                         {"fonte", fonte},
                         {"tipo", tipoLanc},
                         {"prop", dinheiro(QString::fromLatin1(proposta))},
                         {"lei", dinheiro(QString::fromLatin1(lei))}});
    }
    // Reads one column of the operator's rows of a code, in REL, TIPO, SIT order.
    static QStringList coluna(const QString& rel, const QString& operador, const QString& c)
    {
        db::Query q(banco());
        // The column name cannot be a bound parameter, so it is pasted in. Rows equal in TIPO and
        // SIT come in no fixed order.
        q.setSql(QStringLiteral("select %1 from TBREL01 where REL = :rel and OPERADOR = :op order by REL, TIPO, SIT")
                     .arg(c));
        q.bind({{"rel", rel}, {"op", operador}});
        q.open();
        QStringList v;
        for (; !q.eof(); q.next())
            v << q.field(0).asString().trimmed();
        return v;
    }
};

} // namespace tavrin::test
