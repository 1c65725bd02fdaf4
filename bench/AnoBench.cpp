// The saves and balances a user repeats all day, measured on a generated
// large year (the generator's large preset) beside the raw SQL floor of the
// same work in the same run:
//   1. a commitment save (balance check, the block's next number, insert) on
//      a tenth of the year and on the whole year, against locking the
//      appropriation and inserting a copy of a commitment;
//   2. a cash save under the treasury lock (next code, bank-balance check,
//      insert), against taking the lock and inserting a copy of a cash row;
//   3. the bank balance of the busiest bank account and the extra-budget
//      balance of the busiest extra-budget account, against the sums of that
//      account's rows read through its indexes;
//   4. the statement check of the busiest account-month, against reading its
//      statement lines and movements and writing as many report rows.
// Usage: ano_bench [--banco ano.fdb] [--banco-decimo ano10.fdb] [--semente N]
// A database given is copied into a temporary folder first (the benchmark
// writes); without one, the year is generated there.
#include "GeradorAno.h"

#include "core/Contexto.h"
#include "Medicao.h"
#include "db/Database.h"
#include "db/Query.h"
#include "execution/Empenho.h"
#include "shell/Bancos.h"
#include "shell/ConsultasSaldo.h"
#include "shell/CriacaoBancoAno.h"
#include "treasury/FormularioCaixa.h"
#include "treasury/LancamentoCaixa.h"
#include "treasury/conciliacao/ConferenciaExtrato.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace tavrin;
using namespace tavrin::bench;

namespace {

constexpr int kSalvamentos = 40;
constexpr int kSaldos = 30;
constexpr int kConferencias = 5;
constexpr int kLinhasExtrato = 6000;

// Times `n` runs of `f` (after one unmeasured run that warms the caches).
std::vector<double> medir(int n, const std::function<void(int)>& f)
{
    f(-1);
    std::vector<double> t;
    for (int i = 0; i < n; ++i) {
        QElapsedTimer r;
        r.start();
        f(i);
        t.push_back(ms(r));
    }
    return t;
}

struct Linha {
    QString nome;
    double mediana, piso;
    QString meta;
};
std::vector<Linha> resultados;

void registrar(const QString& nome, const std::vector<double>& t, const std::vector<double>& piso, const QString& meta)
{
    resultados.push_back({nome, mediana(t), mediana(piso), meta});
}

// "A, B, C" of the table's columns but the ones left out.
QString colunas(db::Database& banco, const QString& tabela, const QStringList& fora)
{
    db::Query q(banco);
    q.setSql(QStringLiteral("select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = :t "
                            "order by RDB$FIELD_POSITION"));
    q.bind(QStringLiteral("t"), tabela);
    q.open();
    QStringList r;
    for (; !q.eof(); q.next())
        if (!fora.contains(q.field(0).asString()))
            r << q.field(0).asString();
    return r.join(QStringLiteral(", "));
}

db::Database& abrirAno(const QString& origem, const QString& destino, std::uint64_t semente, int divisor,
                       db::Database& banco)
{
    if (!origem.isEmpty()) {
        if (!QFile::copy(origem, destino))
            throw std::runtime_error("cannot copy " + origem.toStdString());
        banco.connect(destino);
        return banco;
    }
    CriarBancoAno(banco, destino, 2021);
    gerador::ParametrosGeracao p = gerador::ParametrosGeracao::grande(semente);
    p.movimentos /= divisor;
    QElapsedTimer r;
    r.start();
    const gerador::ResumoGeracao g = gerador::gerarAno(banco, p);
    escrever(QStringLiteral("Ano gerado (1/%1 do grande): %2 movimentos em %3 s\n")
                 .arg(divisor)
                 .arg(g.movimentos)
                 .arg(ms(r) / 1000, 0, 'f', 1));
    return banco;
}

// Commitment saves on one year: copies of the year's latest commitment for
// one cent each (always within the balance), through the save's own
// routine; the floor locks the appropriation and inserts the same copy.
void salvarEmpenhos(db::Database& banco, const QString& rotulo)
{
    const int modelo = banco.value(QStringLiteral("select max(NEMP) from TBEMPENHO where NEMP < 1000000000")).asInt();
    std::optional<Empenho> e0 = lerEmpenho(banco, modelo);
    if (!e0)
        throw std::runtime_error("no commitment in the year");
    ContextoEmpenho c;
    c.competencia = e0->MMAA;
    c.grupo = modelo / 1000000;
    c.cpfOperador = QStringLiteral("00000000000");
    c.nomeOperador = QStringLiteral("BENCH");
    GravacaoEmpenho g(banco, c);
    const auto salvar = medir(kSalvamentos, [&](int) {
        Empenho e = *e0;
        e.VALOR = Currency::fromCents(1);
        e.LOTE_MULTIPLO.reset();
        if (g.inserirCopia(e) != GravacaoEmpenho::Insercao::Gravado)
            throw std::runtime_error("commitment save refused");
    });

    const QString cols = colunas(banco, QStringLiteral("TBEMPENHO"), {QStringLiteral("NEMP")});
    const QString copiar = QStringLiteral("insert into TBEMPENHO (NEMP, %1) select :novo, %1 from TBEMPENHO "
                                          "where NEMP = :modelo")
                               .arg(cols);
    const QString travar = QStringLiteral(
        "select ANOLOA from TBLOADESPESAS where ANOLOA = :ano and ORGAO = :orgao and FUNCAO = :funcao and "
        "SUBFUNCAO = :subfuncao and PROGRAMA = :programa and ACAO = :acao and NDESP = :ndesp and FONTE = :fonte "
        "with lock");
    const db::Params chave{{"ano", e0->ANOLOA},          {"orgao", e0->ORGAO},       {"funcao", e0->FUNCAO},
                           {"subfuncao", e0->SUBFUNCAO}, {"programa", e0->PROGRAMA}, {"acao", e0->ACAO},
                           {"ndesp", e0->NDESP},         {"fonte", e0->FONTE}};
    const int base = c.grupo * 1000000 + 990000;
    const auto piso = medir(kSalvamentos, [&](int i) {
        banco.atomically([&](db::Transaction& t) {
            banco.value(travar, chave, &t);
            banco.execute(copiar, {{"novo", base + i + 1}, {"modelo", modelo}}, &t);
        });
    });
    registrar(QStringLiteral("Empenho gravado, ") + rotulo, salvar, piso, {});
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser opcoes;
    opcoes.setApplicationDescription(
        QStringLiteral("Mede as gravações e saldos do dia a dia num ano grande, ao lado do piso do SQL."));
    opcoes.addHelpOption();
    opcoes.addOptions({
        {QStringLiteral("banco"), QStringLiteral("Banco do ano grande já gerado (copiado antes)."),
         QStringLiteral("arquivo")},
        {QStringLiteral("banco-decimo"), QStringLiteral("Banco de um décimo do ano grande (copiado antes)."),
         QStringLiteral("arquivo")},
        {QStringLiteral("semente"), QStringLiteral("Semente do gerador."), QStringLiteral("n"), QStringLiteral("1")},
    });
    opcoes.process(app);
    const std::uint64_t semente = opcoes.value(QStringLiteral("semente")).toULongLong();

    try {
        QTemporaryDir pasta;
        ctx().CompetenciaAtual = QStringLiteral("122021");
        ctx().AnoExercicio = QStringLiteral("2021");

        {
            db::Database decimo;
            abrirAno(opcoes.value(QStringLiteral("banco-decimo")), pasta.filePath(QStringLiteral("DECIMO.FDB")),
                     semente, 10, decimo);
            salvarEmpenhos(decimo, QStringLiteral("10 % do ano"));
            decimo.disconnect();
        }

        db::Database& banco = BancoAno();
        abrirAno(opcoes.value(QStringLiteral("banco")), pasta.filePath(QStringLiteral("DBKVEL.FDB")), semente, 1,
                 banco);
        escrever(QStringLiteral("Ano grande: %1 empenhos, %2 linhas de caixa\n")
                     .arg(banco.value(QStringLiteral("select count(*) from TBEMPENHO")).asInteger())
                     .arg(banco.value(QStringLiteral("select count(*) from TBCAIXA")).asInteger()));
        salvarEmpenhos(banco, QStringLiteral("100 % do ano"));
        ctx().UnidadeGestora =
            banco.value(QStringLiteral("select first 1 UND_GESTORA from TBORGAO order by CODIGO")).asString().trimmed();

        // The busiest bank account and extra-budget account of the year.
        const int bancoMov = banco
                                 .value(QStringLiteral("select first 1 CODCONTA from TBCAIXA where RD not in (0, 4) "
                                                       "and CODCONTA in (select CODIGO from TBPCONTAS where "
                                                       "TIPOCONTA = 1) group by CODCONTA order by count(*) desc"))
                                 .asInt();
        const int extraMov = banco
                                 .value(QStringLiteral("select first 1 CHAVE from TBCAIXA where OE = 2 and CHAVE in "
                                                       "(select CODIGO from TBPCONTAS where EXTRAORC > 0) "
                                                       "group by CHAVE order by count(*) desc"))
                                 .asInt();
        const QDate fimAno(2022, 1, 1);
        auto somasDaConta = [&](int conta) {
            banco.value(QStringLiteral("select sum(VALOR) from TBCAIXA where CODCONTA = :c and DATAMOV + 0 < :d"),
                        {{"c", conta}, {"d", fimAno}});
            banco.value(QStringLiteral("select sum(VALOR) from TBCAIXA where CHAVE = :c and DATAMOV + 0 < :d"),
                        {{"c", conta}, {"d", fimAno}});
        };

        // 2. Cash save under the treasury lock: a one-cent expense from the
        // busiest bank account, its balance checked as BloquearSaldo "S" does.
        const int modeloCaixa =
            banco
                .value(QStringLiteral("select max(CODIGO) from TBCAIXA where CODCONTA = :c and RD = 2 and OE = 2"),
                       {{"c", bancoMov}})
                .asInt();
        const QString colsCaixa = colunas(banco, QStringLiteral("TBCAIXA"),
                                          {QStringLiteral("CODIGO"), QStringLiteral("ID"), QStringLiteral("VALOR")});
        const QString copiarCaixa = QStringLiteral("insert into TBCAIXA (CODIGO, VALOR, %1) select :novo, 0.01, %1 "
                                                   "from TBCAIXA where CODIGO = :modelo")
                                        .arg(colsCaixa);
        const auto caixa = medir(kSalvamentos, [&](int) {
            executarSerializadoCaixa(banco, [&](db::Transaction& t) {
                const int codigo = proximoCodigoCaixa(banco, t);
                try {
                    exigirSaldoDebito(banco, t, bancoMov, Currency::fromCents(1), 2021, QStringLiteral("S"));
                } catch (const RecusaCaixa&) {
                    // A negative generated balance refuses the debit; the check was made all the same.
                }
                banco.execute(copiarCaixa, {{"novo", codigo}, {"modelo", modeloCaixa}}, &t);
            });
        });
        int codigoPiso = banco.value(QStringLiteral("select max(CODIGO) from TBCAIXA")).asInt() + 1000;
        const auto caixaPiso = medir(kSalvamentos, [&](int) {
            banco.atomically([&](db::Transaction& t) {
                banco.value(QStringLiteral("select DATACAD from TBNOTAS with lock"), {}, &t);
                banco.execute(copiarCaixa, {{"novo", codigoPiso++}, {"modelo", modeloCaixa}}, &t);
            });
        });
        registrar(QStringLiteral("Caixa gravado sob a trava"), caixa, caixaPiso, QStringLiteral("< 30 ms"));

        // 3. Balances.
        const auto saldoBanco = medir(kSaldos, [&](int) { saldoContaBancaria(banco, bancoMov, fimAno); });
        const auto pisoBanco = medir(kSaldos, [&](int) { somasDaConta(bancoMov); });
        registrar(QStringLiteral("Saldo bancário (conta %1)").arg(bancoMov), saldoBanco, pisoBanco,
                  QStringLiteral("< 20 ms"));
        const QDate fimDez(2021, 12, 31);
        const auto saldoExtra = medir(kSaldos, [&](int) { SaldoConta(banco, extraMov, fimDez, true, true); });
        const auto pisoExtra = medir(kSaldos, [&](int) { somasDaConta(extraMov); });
        registrar(QStringLiteral("Saldo extraorçamentário (conta %1)").arg(extraMov), saldoExtra, pisoExtra,
                  QStringLiteral("< 20 ms"));

        // 4. Statement check of the busiest account-month: one statement
        // line per movement (so that they match), then lines of the bank
        // alone up to the statement's size.
        db::Query busca(banco);
        busca.setSql(QStringLiteral("select first 1 CODCONTA, MMAA from TBCAIXA where RD not in (0, 4) and "
                                    "RETENCAO = 'N' group by CODCONTA, MMAA order by count(*) desc"));
        busca.open();
        const int contaMes = busca.field(0).asInt();
        const QString mmaa = busca.field(1).asString();
        busca.close();
        int linhasExtrato = 0;
        banco.atomically([&](db::Transaction& t) {
            db::Query m(banco, &t);
            m.setSql(QStringLiteral(
                "select first 6000 CHEQUE, DOC_DEBAUT, VALOR, DATAMOV, RD, OE, CODCONTA, CHAVE, DC, TPLANCAMENTO, "
                "TIPO_LAN_REC from TBCAIXA where MMAA = :m and RD not in (0, 4) and RETENCAO = 'N' and "
                "(CODCONTA = :c or CHAVE = :c)"));
            m.bind({{"m", mmaa}, {"c", contaMes}});
            m.open();
            const QString inserir = QStringLiteral(
                "insert into TBCONFCONCILIACAO (CODCONTA, DOCUMENTO, MMAA, VALOR, DATA, TIPO, COD_LANCAMENTO, "
                "DESC_LANCAMENTO) values (:c, :doc, :m, :v, :d, :tipo, '101', 'LANCAMENTO')");
            QDate dia;
            for (; !m.eof(); m.next()) {
                const QString cheque = m.field(0).asString().trimmed();
                const QString doc =
                    (!cheque.isEmpty() && cheque != u"000000" ? cheque : m.field(1).asString().trimmed())
                        .rightJustified(11, u'0');
                const QString direcao = direcaoMovimento(
                    contaMes, m.field(4).asInt(), m.field(5).asInt(), m.field(6).asInt(), m.field(7).asInt(),
                    m.field(8).asString().trimmed(), m.field(9).asInt(), m.field(10).asInt());
                dia = m.field(3).asDate();
                banco.execute(inserir,
                              {{"c", contaMes},
                               {"doc", doc},
                               {"m", mmaa},
                               {"v", m.field(2).asCurrency()},
                               {"d", dia},
                               {"tipo", direcao == u"D" ? QStringLiteral("C") : QStringLiteral("D")}},
                              &t);
                ++linhasExtrato;
            }
            for (int i = 0; linhasExtrato < kLinhasExtrato; ++i, ++linhasExtrato)
                banco.execute(inserir,
                              {{"c", contaMes},
                               {"doc", QStringLiteral("9%1").arg(i, 10, 10, QLatin1Char('0'))},
                               {"m", mmaa},
                               {"v", Currency::fromCents(100 + i)},
                               {"d", dia},
                               {"tipo", QStringLiteral("D")}},
                              &t);
        });
        const QString operador = QStringLiteral("00000000000");
        const auto conferencia = medir(kConferencias, [&](int) {
            if (!conferirExtrato(banco, 999, QString::number(contaMes), mmaa, operador).ok)
                throw std::runtime_error("statement check failed");
        });
        // The floor writes back the very rows the check wrote (same columns,
        // same values) under another report code, after the same reads and
        // the same opening-balance query.
        std::vector<db::Params> linhasRelatorio;
        {
            db::Query q(banco);
            q.setSql(
                QStringLiteral("select SIT, SEQUENCIA, REFERENCIA1, REFERENCIA2, REFERENCIA3, DESC1, TIPO, VALOR01, "
                               "DESC2, VALOR02 from TBREL_CONTABIL where RELATORIO = 999 and OPERADOR = :o"));
            q.bind({{"o", operador}});
            q.open();
            for (; !q.eof(); q.next())
                linhasRelatorio.push_back({{"relatorio", 998},
                                           {"operador", operador},
                                           {"sit", q.field(0)},
                                           {"sequencia", q.field(1)},
                                           {"ref1", q.field(2)},
                                           {"ref2", q.field(3)},
                                           {"ref3", q.field(4)},
                                           {"desc1", q.field(5)},
                                           {"tipo", q.field(6)},
                                           {"valor01", q.field(7)},
                                           {"desc2", q.field(8)},
                                           {"valor02", q.field(9)}});
        }
        const QDate inicioMes(mmaa.mid(2, 4).toInt(), mmaa.left(2).toInt(), 1);
        const auto conferenciaPiso = medir(kConferencias, [&](int) {
            for (const QString& sql :
                 {QStringLiteral("select DOCUMENTO, VALOR, DATA, TIPO, COD_LANCAMENTO, DESC_LANCAMENTO from "
                                 "TBCONFCONCILIACAO where CODCONTA = :c and MMAA = :m order by DATA, TIPO, "
                                 "COD_LANCAMENTO"),
                  QStringLiteral("select c.CODIGO, c.CODCONTA, c.CHAVE, c.RD, c.OE, c.DC, c.TPLANCAMENTO, "
                                 "c.TIPO_LAN_REC, c.VALOR, c.DATAMOV, c.CHEQUE, c.DOC_DEBAUT, c.DOC, (select first 1 "
                                 "f.NOME from TBFORNEC f where f.CPFCNPJ = c.FORNECEDOR) NOME from TBCAIXA c where "
                                 "c.MMAA = :m and c.RD not in (0, 4) and c.RETENCAO = 'N' and (c.CODCONTA = :c or "
                                 "c.CHAVE = :c) order by c.DATAMOV, c.CHEQUE, c.DOC_DEBAUT")}) {
                db::Query q(banco);
                q.setSql(sql);
                q.bind({{"c", contaMes}, {"m", mmaa}});
                q.open();
                for (; !q.eof(); q.next()) {}
            }
            saldoContaBancaria(banco, contaMes, inicioMes);
            banco.atomically([&](db::Transaction& t) {
                banco.execute(QStringLiteral("delete from TBREL_CONTABIL where RELATORIO = 998 and OPERADOR = :o"),
                              {{"o", operador}}, &t);
                for (const db::Params& p : linhasRelatorio)
                    banco.execute(QStringLiteral("insert into TBREL_CONTABIL (RELATORIO, OPERADOR, SIT, SEQUENCIA, "
                                                 "REFERENCIA1, REFERENCIA2, REFERENCIA3, DESC1, TIPO, VALOR01, DESC2, "
                                                 "VALOR02) values (:relatorio, :operador, :sit, :sequencia, :ref1, "
                                                 ":ref2, :ref3, :desc1, :tipo, :valor01, :desc2, :valor02)"),
                                  p, &t);
            });
        });
        registrar(QStringLiteral("Conferência de extrato (%1 linhas, conta %2, %3)")
                      .arg(linhasExtrato)
                      .arg(contaMes)
                      .arg(mmaa),
                  conferencia, conferenciaPiso, QStringLiteral("<= 1,3x o piso"));

        escrever(QStringLiteral("\n%1 %2 %3 %4  %5\n")
                     .arg(QStringLiteral("medida"), -52)
                     .arg(QStringLiteral("mediana ms"), 11)
                     .arg(QStringLiteral("piso ms"), 9)
                     .arg(QStringLiteral("razão"), 6)
                     .arg(QStringLiteral("meta")));
        for (const Linha& l : resultados)
            escrever(QStringLiteral("%1 %2 %3 %4  %5\n")
                         .arg(l.nome, -52)
                         .arg(l.mediana, 11, 'f', 2)
                         .arg(l.piso, 9, 'f', 2)
                         .arg(l.piso > 0 ? l.mediana / l.piso : 0, 6, 'f', 2)
                         .arg(l.meta));
        const double a10 = resultados[0].mediana, a100 = resultados[1].mediana;
        escrever(QStringLiteral("Empenho a 100 % / a 10 % do ano: %1 (meta <= 1,5)\n").arg(a100 / a10, 0, 'f', 2));
        banco.disconnect();
        return 0;
    } catch (const std::exception& e) {
        escrever(QStringLiteral("Erro: %1\n").arg(QString::fromUtf8(e.what())), stderr);
        return 1;
    }
}
