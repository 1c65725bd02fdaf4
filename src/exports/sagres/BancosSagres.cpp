// The bank files of the competência: the pending items of the month's bank
// reconciliations and the balance of every active bank account of the unit
// at the end of the month, the book balance corrected by those same items.
#include "exports/sagres/GeradorSagres.h"

#include "db/Query.h"
#include "exports/sagres/ContadoresSagres.h"
#include "exports/sagres/LayoutsSagres.h"
#include "shell/ConsultasSaldo.h"
#include "shell/SelecaoUnidade.h"

#include <optional>

namespace tavrin {

namespace {

// The items of the competência on the unit's bank accounts that have an
// account number; the items of other accounts give no line.
const QString kSqlConciliacao = QStringLiteral(R"(
select i.CODIGO, i.CHEQUE, i.DOCUMENTO, i.TIPO, i.DESCRICAO, i.DTDOCUMENTO, i.VALOR,
       p.CONTA, p.AGENCIA, p.BANCO, p.TIPO_CC
  from TBCONCILIACAO i
  join TBPCONTAS p on p.CODIGO = i.PCONTAS
 where i.MMAA = :competencia and p.TIPOCONTA = '1' and p.CONTA is not null
   and p.GRUPO_CONTA in )") + gruposContaDaUnidade() +
                                QStringLiteral(R"(
 order by p.CODIGO, i.CODIGO)");

// The active bank accounts of the unit registered up to the competência.
const QString kSqlContasSaldo = QStringLiteral(R"(
select CODIGO, CONTA, AGENCIA, BANCO, TIPO_CC, CONTABIL_PCASP
  from TBPCONTAS
 where TIPOCONTA = '1' and CONTA is not null and CA = '1'
   and substring(MMAA from 3 for 4) || substring(MMAA from 1 for 2) <= :anoMes
   and GRUPO_CONTA in )") + gruposContaDaUnidade() +
                                QStringLiteral(R"(
 order by CONTABIL_PCASP, CONTA, AGENCIA, CODIGO)");

// The active bank accounts of the unit the balance file leaves out: those
// registered after the competência (the registration follows the day an
// account is entered, often later than the months it already moved in) and
// those without a registration competência.
const QString kSqlContasForaDoSaldo = QStringLiteral(R"(
select CONTA, AGENCIA, BANCO, MMAA
  from TBPCONTAS
 where TIPOCONTA = '1' and CONTA is not null and CA = '1'
   and (MMAA is null or char_length(trim(MMAA)) <> 6
        or substring(MMAA from 3 for 4) || substring(MMAA from 1 for 2) > :anoMes)
   and GRUPO_CONTA in )") + gruposContaDaUnidade() +
                                      QStringLiteral(R"(
 order by CONTA, AGENCIA, BANCO)");

// The month's pending items of one account: entries the bank has not seen
// and exits the books have not seen ("2", "3") lower the balance, every
// other kind raises it.
const QString kSqlAjusteConciliacao = QStringLiteral(R"(
select coalesce(sum(iif(TIPO in ('2', '3'), -VALOR, VALOR)), 0)
  from TBCONCILIACAO
 where MMAA = :competencia and PCONTAS = :conta)");

// The active bank accounts of the unit, whatever their registration.
const QString kSqlContasAbertura = QStringLiteral(R"(
select CODIGO, CONTA, AGENCIA, BANCO, TIPO_CC, CONTABIL_PCASP
  from TBPCONTAS
 where TIPOCONTA = '1' and CONTA is not null and CA = '1'
   and GRUPO_CONTA in )") + gruposContaDaUnidade() +
                                   QStringLiteral(R"(
 order by CONTABIL_PCASP, BANCO, CONTA, AGENCIA, CODIGO)");

// An account's opening: its first opening row as the account moved, else
// minus its first as the counter account, else nothing.
const QString kSqlAbertura = QStringLiteral(R"(
select coalesce((select first 1 VALOR from TBCAIXA where RD = 0 and OE = 0 and CODCONTA = :conta order by ID),
                -(select first 1 VALOR from TBCAIXA where RD = 0 and OE = 0 and CHAVE = :conta order by ID), 0)
  from RDB$DATABASE)");

// Cash on hand: every account of the unit on this code goes in one line.
const QString kPcaspCaixa = QStringLiteral("111110100");

ValorFixo textoOuVazio(const db::Value& v)
{
    return v.isNull() ? ValorFixo{} : ValorFixo{v.asString().trimmed()};
}

// One line per account of `contas` with its `valor`; the unit's cash
// accounts, which sort together, are summed into one line that carries the
// type of current account of the last of them and the number, branch and
// bank of the first (`identidadeDaPrimeira`) or of the last.
void escreverSaldos(db::Query& contas, ArquivoRegistros& arquivo, ContadorSagres& contador, const QString& unidade,
                    const std::function<Currency(int)>& valor, bool identidadeDaPrimeira)
{
    std::optional<MapaValores> caixa;
    const auto escrever = [&](const MapaValores& v) {
        arquivo.escrever(layoutSaldoMensal(), v);
        contador.somar(std::get<Currency>(v.at(QStringLiteral("VALOR"))));
    };
    for (; !contas.eof(); contas.next()) {
        MapaValores linha{{QStringLiteral("UND_GESTORA"), unidade}};
        for (const char* coluna : {"CONTA", "AGENCIA", "BANCO", "TIPO_CC"})
            linha[QString::fromLatin1(coluna)] = textoOuVazio(contas.field(QString::fromLatin1(coluna)));
        linha[QStringLiteral("VALOR")] = valor(contas.field(QStringLiteral("CODIGO")).asInt());
        if (contas.field(QStringLiteral("CONTABIL_PCASP")).asString().trimmed() == kPcaspCaixa) {
            if (!caixa) {
                caixa = linha;
                continue;
            }
            const Currency soma = std::get<Currency>(caixa->at(QStringLiteral("VALOR"))) +
                                  std::get<Currency>(linha.at(QStringLiteral("VALOR")));
            if (identidadeDaPrimeira)
                (*caixa)[QStringLiteral("TIPO_CC")] = linha.at(QStringLiteral("TIPO_CC"));
            else
                *caixa = linha;
            (*caixa)[QStringLiteral("VALOR")] = soma;
            continue;
        }
        if (caixa) {
            escrever(*caixa);
            caixa.reset();
        }
        escrever(linha);
    }
    if (caixa)
        escrever(*caixa);
}

} // namespace

QDate GeradorSagres::fimDaCompetencia() const
{
    bool ok = false;
    const int mes = c_.competencia.left(2).toInt(&ok);
    const int ano = ok ? c_.ano().toInt(&ok) : 0;
    if (!ok)
        throw FalhaArquivo(QStringLiteral("Competência inválida: %1").arg(c_.competencia));
    return QDate(ano, mes, 1).addMonths(1);
}

ResultadoSagres GeradorSagres::ConciliacaoBancaria(const QString& local_sagres)
{
    ContadorSagres& contador = contadoresSagres().ConcBancaria;
    contador = {};
    return executar([&] {
        db::Query q(*c_.banco);
        q.setSql(kSqlConciliacao);
        q.bind(QStringLiteral("competencia"), c_.competencia);
        q.bind(QStringLiteral("unidade"), c_.unidadeGestora);
        q.open();
        ArquivoRegistros arquivo(local_sagres, codificacaoArquivo());
        MapaValores v{{QStringLiteral("UND_GESTORA"), c_.unidadeGestora}};
        for (; !q.eof(); q.next()) {
            const Currency valor = q.field(QStringLiteral("VALOR")).asCurrency();
            for (const char* coluna : {"CODIGO", "TIPO", "DESCRICAO", "CONTA", "AGENCIA", "BANCO", "TIPO_CC"})
                v[QString::fromLatin1(coluna)] = textoOuVazio(q.field(QString::fromLatin1(coluna)));
            // The cheque number is followed by zeros; no cheque is all zeros.
            v[QStringLiteral("CHEQUE")] = q.field(QStringLiteral("CHEQUE")).asString().trimmed();
            // The document number is zero-filled; no document stays blank.
            const QString documento = q.field(QStringLiteral("DOCUMENTO")).asString().trimmed();
            v[QStringLiteral("DOCUMENTO")] = documento.isEmpty() ? ValorFixo{} : ValorFixo{documento};
            v[QStringLiteral("DTDOCUMENTO")] = q.field(QStringLiteral("DTDOCUMENTO")).asDate();
            v[QStringLiteral("VALOR")] = valor;
            arquivo.escrever(layoutConciliacaoBancaria(), v);
            contador.somar(valor);
        }
        arquivo.concluir();
    });
}

ResultadoSagres GeradorSagres::SaldoMensal(const QString& local_sagres)
{
    ContadorSagres& contador = contadoresSagres().SaldoMensal;
    contador = {};
    QStringList foraDoSaldo;
    ResultadoSagres r = executar([&] {
        db::Database& banco = *c_.banco;
        const QDate fim = fimDaCompetencia();
        const auto saldo = [&](int conta) {
            return SaldoConta(banco, conta, fim, false) +
                   banco.value(kSqlAjusteConciliacao, {{"competencia", c_.competencia}, {"conta", conta}}).asCurrency();
        };
        db::Query q(banco);
        q.setSql(kSqlContasSaldo);
        q.bind(QStringLiteral("anoMes"), c_.ano() + c_.competencia.left(2));
        q.bind(QStringLiteral("unidade"), c_.unidadeGestora);
        q.open();
        ArquivoRegistros arquivo(local_sagres, codificacaoArquivo());
        escreverSaldos(q, arquivo, contador, c_.unidadeGestora, saldo, false);
        arquivo.concluir();
        foraDoSaldo = contasForaDoSaldo(banco);
    });
    if (r && !foraDoSaldo.isEmpty())
        r.avisos << kMsgContasForaDoSaldoMensal.arg(c_.competencia.left(2) + u'/' + c_.ano(),
                                                    foraDoSaldo.join(QStringLiteral("; ")));
    return r;
}

QStringList GeradorSagres::contasForaDoSaldo(db::Database& banco) const
{
    db::Query q(banco);
    q.setSql(kSqlContasForaDoSaldo);
    q.bind(QStringLiteral("anoMes"), c_.ano() + c_.competencia.left(2));
    q.bind(QStringLiteral("unidade"), c_.unidadeGestora);
    q.open();
    QStringList contas;
    for (; !q.eof(); q.next()) {
        const QString mmaa = q.field(QStringLiteral("MMAA")).asString().trimmed();
        contas << QStringLiteral("conta %1 agência %2 banco %3 (cadastro %4)")
                      .arg(q.field(QStringLiteral("CONTA")).asString().trimmed(),
                           q.field(QStringLiteral("AGENCIA")).asString().trimmed(),
                           q.field(QStringLiteral("BANCO")).asString().trimmed(),
                           mmaa.size() == 6 ? mmaa.left(2) + u'/' + mmaa.mid(2) : QStringLiteral("sem competência"));
    }
    return contas;
}

ResultadoSagres GeradorSagres::SaldoInicial(const QString& local_sagres)
{
    ContadorSagres& contador = contadoresSagres().SaldoInicial;
    contador = {};
    return executar([&] {
        db::Database& banco = *c_.banco;
        db::Query q(banco);
        q.setSql(kSqlContasAbertura);
        q.bind(QStringLiteral("unidade"), c_.unidadeGestora);
        q.open();
        ArquivoRegistros arquivo(local_sagres, codificacaoArquivo());
        escreverSaldos(
            q, arquivo, contador, c_.unidadeGestora,
            [&](int conta) {
                return banco.value(kSqlAbertura, {{"conta", conta}}).asCurrency();
            },
            true);
        arquivo.concluir();
    });
}

} // namespace tavrin
