#include "treasury/conciliacao/ConferenciaExtrato.h"

#include "db/Database.h"
#include "db/Query.h"
#include "treasury/FormularioCaixa.h"
#include "treasury/LancamentoCaixa.h"

#include <deque>
#include <optional>
#include <unordered_map>
#include <vector>

namespace tavrin {

namespace {

const QString kSqlApagar =
    QStringLiteral(R"(delete from TBREL_CONTABIL where RELATORIO = :relatorio and OPERADOR = :operador)");

const QString kSqlLinhasExtrato = QStringLiteral(R"(
select DOCUMENTO, VALOR, DATA, TIPO, COD_LANCAMENTO, DESC_LANCAMENTO from TBCONFCONCILIACAO
 where CODCONTA = :conta and MMAA = :mmaa
 order by DATA, TIPO, COD_LANCAMENTO)");

// Opening rows, manual entries and retentions are no bank movement.
const QString kSqlMovimentos = QStringLiteral(R"(
select c.CODIGO, c.CODCONTA, c.CHAVE, c.RD, c.OE, c.DC, c.TPLANCAMENTO, c.TIPO_LAN_REC, c.VALOR, c.DATAMOV,
       c.CHEQUE, c.DOC_DEBAUT, c.DOC,
       (select first 1 f.NOME from TBFORNEC f where f.CPFCNPJ = c.FORNECEDOR) NOME
  from TBCAIXA c
 where c.MMAA = :mmaa and c.RD not in (0, 4) and c.RETENCAO = 'N' and (c.CODCONTA = :conta or c.CHAVE = :conta)
 order by c.DATAMOV, c.CHEQUE, c.DOC_DEBAUT)");

const QString kSqlInserirConferencia = QStringLiteral(R"(
insert into TBREL_CONTABIL (RELATORIO, OPERADOR, SIT, SEQUENCIA, REFERENCIA1, REFERENCIA2, REFERENCIA3, DESC1,
                            TIPO, VALOR01, DESC2, VALOR02)
values (:relatorio, :operador, :sit, :sequencia, :ref1, :ref2, :ref3, :desc1, :tipo, :valor01, :desc2, :valor02))");

struct Linha {
    QString sit;
    int sequencia = 0;
    QString ref1, ref2, ref3, desc1, tipo, desc2;
    std::optional<Currency> valor01, valor02;
};

struct LinhaExtratoLida {
    QString documento, tipo, cod, descricao;
    Currency valor;
    QDate data;
};

// A balance: "D" and the amount, or "C" and its absolute value when negative.
void saldo(Linha& l, Currency v)
{
    l.tipo = v < Currency() ? QStringLiteral("C") : QStringLiteral("D");
    l.valor01 = v < Currency() ? -v : v;
}

void ladoExtrato(Linha& l, const std::vector<LinhaExtratoLida>& extrato, const char* codigo)
{
    for (const auto& e : extrato)
        if (e.cod.trimmed() == QLatin1String(codigo)) {
            l.desc2 = e.tipo;
            l.valor02 = e.valor;
            return;
        }
}

QString chaveDocumento(const QString& cheque, const QString& docDebAut)
{
    const QString c = cheque.trimmed();
    const QString chave = !c.isEmpty() && c != u"000000" ? c : docDebAut.trimmed();
    return chave.rightJustified(11, u'0');
}

db::Value opcional(const std::optional<Currency>& v)
{
    return v ? db::Value(*v) : db::Value();
}

} // namespace

const QString kPerguntaContaConferencia = QStringLiteral("Informe o código reduzido da conta bancária:");
const QString kMsgFalhaConferencia = QStringLiteral("Não foi possível conferir o extrato da conta.");

QString tituloConferenciaExtrato(const QString& competencia)
{
    return QStringLiteral("CONFERÊNCIA DE EXTRATO DE CONTA MENSAL - COMPETÊNCIA :") + competencia;
}

QString direcaoMovimento(int conta, int rd, int oe, int codConta, int chave, const QString& dc, int tpLancamento,
                         int tipoLanRec)
{
    if (rd == 3 && codConta == conta)
        return QStringLiteral("C");
    if (rd == 3 && chave == conta)
        return QStringLiteral("D");
    if (dc != u"+")
        return tpLancamento == 1 ? QStringLiteral("C") : QStringLiteral("D");
    const bool entra = (oe > 1 && tpLancamento == 1) || (oe == 1 && tpLancamento == 1 && tipoLanRec == 1) ||
                       (oe == 1 && tpLancamento == 2 && tipoLanRec > 1);
    return entra ? QStringLiteral("D") : QStringLiteral("C");
}

void apagarConferencia(db::Database& banco, int relatorio, const QString& operador)
{
    banco.atomically([&](db::Transaction& t) {
        banco.execute(kSqlApagar, {{"relatorio", relatorio}, {"operador", operador}}, &t);
    });
}

ResultadoConferenciaExtrato conferirExtrato(db::Database& banco, int relatorio, const QString& codigoConta,
                                            const QString& competencia, const QString& operador)
{
    ResultadoConferenciaExtrato r;
    try {
        if (!somenteDigitos(codigoConta) || codigoConta.size() > 9)
            throw std::runtime_error(kMsgCodigoNumerico.toStdString());
        const int conta = codigoConta.toInt();
        const db::Params filtro{{"conta", conta}, {"mmaa", competencia}};

        std::vector<LinhaExtratoLida> extrato;
        db::Query qe(banco);
        qe.setSql(kSqlLinhasExtrato);
        qe.bind(filtro);
        qe.open();
        for (; !qe.eof(); qe.next())
            extrato.push_back(
                {qe.field(QStringLiteral("DOCUMENTO")).asString(), qe.field(QStringLiteral("TIPO")).asString(),
                 qe.field(QStringLiteral("COD_LANCAMENTO")).asString(),
                 qe.field(QStringLiteral("DESC_LANCAMENTO")).asString(), qe.field(QStringLiteral("VALOR")).asCurrency(),
                 qe.field(QStringLiteral("DATA")).asDate()});

        r.saldoAnterior =
            saldoContaBancaria(banco, conta, QDate(competencia.mid(2, 4).toInt(), competencia.left(2).toInt(), 1));

        std::vector<Linha> linhas;
        Linha abertura;
        abertura.sit = QStringLiteral("00");
        abertura.desc1 = QStringLiteral("Saldo Inicial");
        saldo(abertura, r.saldoAnterior);
        ladoExtrato(abertura, extrato, "000");
        linhas.push_back(abertura);

        Currency corrente = r.saldoAnterior;
        int contador = 1;
        db::Query qm(banco);
        qm.setSql(kSqlMovimentos);
        qm.bind(filtro);
        qm.open();
        for (; !qm.eof(); qm.next()) {
            auto f = [&qm](const char* c) { return qm.field(QString::fromLatin1(c)); };
            Linha l;
            l.sit = QStringLiteral("01");
            l.sequencia = contador++;
            l.ref1 = f("CODIGO").asString();
            l.ref2 = chaveDocumento(f("CHEQUE").asString(), f("DOC_DEBAUT").asString());
            l.ref3 = f("DATAMOV").asDate().toString(QStringLiteral("dd/MM/yyyy"));
            l.desc1 = (f("NOME").asString() + QStringLiteral("  ") + f("DOC").asString()).left(255);
            l.tipo =
                direcaoMovimento(conta, f("RD").asInt(), f("OE").asInt(), f("CODCONTA").asInt(), f("CHAVE").asInt(),
                                 f("DC").asString().trimmed(), f("TPLANCAMENTO").asInt(), f("TIPO_LAN_REC").asInt());
            l.valor01 = f("VALOR").asCurrency();
            corrente += l.tipo == u"D" ? *l.valor01 : -*l.valor01;
            linhas.push_back(l);
        }

        // The movements by what a statement line is matched on (document,
        // direction, amount), each key's rows in writing order: a line takes
        // the first of them not yet matched, in one pass over the lines.
        std::unordered_map<QString, std::deque<std::size_t>> porChave;
        auto chaveLinha = [](const QString& documento, const QString& tipo, Currency valor) {
            return documento + QLatin1Char('\x1f') + tipo + QLatin1Char('\x1f') + QString::number(valor.raw());
        };
        for (std::size_t i = 0; i < linhas.size(); ++i)
            if (linhas[i].sit == u"01")
                porChave[chaveLinha(linhas[i].ref2, linhas[i].tipo, *linhas[i].valor01)].push_back(i);

        for (const auto& e : extrato) {
            const QString cod = e.cod.trimmed();
            if (cod != u"000" && cod != u"999") {
                const QString direcao = e.tipo == u"C" ? QStringLiteral("D") : QStringLiteral("C");
                auto igual = porChave.find(chaveLinha(e.documento, direcao, e.valor));
                if (igual != porChave.end() && !igual->second.empty()) {
                    Linha& l = linhas[igual->second.front()];
                    igual->second.pop_front();
                    l.valor02 = e.valor;
                    l.desc2 = e.tipo;
                } else {
                    Linha l;
                    l.sit = QStringLiteral("03");
                    l.sequencia = contador;
                    l.ref2 = e.documento;
                    l.ref3 = e.data.toString(QStringLiteral("dd/MM/yyyy"));
                    l.desc1 = e.descricao;
                    l.desc2 = e.tipo;
                    l.valor02 = e.valor;
                    linhas.push_back(l);
                }
            }
            ++contador;
        }

        Linha fechamento;
        fechamento.sit = QStringLiteral("04");
        fechamento.sequencia = contador;
        fechamento.desc1 = QStringLiteral("Saldo Final");
        saldo(fechamento, corrente);
        ladoExtrato(fechamento, extrato, "999");
        linhas.push_back(fechamento);

        for (Linha& l : linhas)
            if (l.sit == u"01" && !l.valor02)
                l.sit = QStringLiteral("02");

        banco.atomically([&](db::Transaction& t) {
            banco.execute(kSqlApagar, {{"relatorio", relatorio}, {"operador", operador}}, &t);
            for (const Linha& l : linhas)
                banco.execute(kSqlInserirConferencia,
                              {{"relatorio", relatorio},
                               {"operador", operador},
                               {"sit", l.sit},
                               {"sequencia", l.sequencia},
                               {"ref1", l.ref1},
                               {"ref2", l.ref2},
                               {"ref3", l.ref3},
                               {"desc1", l.desc1},
                               {"tipo", l.tipo},
                               {"valor01", opcional(l.valor01)},
                               {"desc2", l.desc2},
                               {"valor02", opcional(l.valor02)}},
                              &t);
        });
        r.ok = true;
    } catch (const std::exception& e) {
        r.erro = QString::fromUtf8(e.what());
        try {
            apagarConferencia(banco, relatorio, operador);
        } catch (const std::exception&) {}
    }
    return r;
}

} // namespace tavrin
