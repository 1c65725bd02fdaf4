// The treasury files of the whole competência booked on the unit's bank
// accounts: budget revenue per STN code, extra-budget receipts and
// payments with their reversals, and the transfers with other units.
#include "exports/sagres/GeradorSagres.h"

#include "db/Query.h"
#include "exports/sagres/ContadoresSagres.h"
#include "exports/sagres/LayoutsSagres.h"
#include "shell/SelecaoUnidade.h"

namespace tavrin {

namespace {

// Budget receipts on the unit's accounts summed per national revenue nature
// of the edition in use, kind of row, source year, source and kind of
// revenue entry. The court reads the eight-digit national nature; a code of
// ten is that nature followed by the entity's own two-digit detailing, which
// the national list does not know, so it is summed under its first eight
// digits. Any other code longer than eight stops the file, naming it.
const QString kSqlReceitaOrcamentaria = QStringLiteral(R"(
select NATUREZA, TPLANCAMENTO, FT_EXERCICIO, TPPAGO, TIPO_LAN_REC, sum(VALOR) VALOR
  from (select iif(char_length(trim(r.CODIGOSTN)) = 10, substring(trim(r.CODIGOSTN) from 1 for 8),
                   trim(r.CODIGOSTN)) NATUREZA,
               c.TPLANCAMENTO, c.FT_EXERCICIO, c.TPPAGO, c.TIPO_LAN_REC, c.VALOR
          from TBCAIXA c
          join TBRECEITA r on r.CODIGO = c.CODRECEITA
         where r.VERSAO = :versao and c.MMAA = :competencia and c.RD = 1 and c.OE = 1
           and c.CODCONTA in (select CODIGO from TBPCONTAS where GRUPO_CONTA in
                                )") + gruposContaDaUnidade() +
                                        QStringLiteral(R"())
 group by NATUREZA, TPLANCAMENTO, FT_EXERCICIO, TPPAGO, TIPO_LAN_REC
 order by NATUREZA, TPLANCAMENTO, FT_EXERCICIO, TPPAGO, TIPO_LAN_REC)");

// Extra-budget movements of one kind on the unit's accounts, with the bank
// account moved and the extra-budget account (either may be missing).
const QString kSqlExtra = QStringLiteral(R"(
select c.ID, c.ESTORNO_ID, c.DATAMOV, c.VALOR, c.VL_EMP, c.FORNECEDOR, c.FT_EXERCICIO, c.TPPAGO, c.HISTORICO,
       b.CONTA, b.AGENCIA, b.BANCO, b.TIPO_CC, x.CONTABIL_PCASP, x.SAGRESREC, x.SAGRESDESP
  from TBCAIXA c
  left join TBPCONTAS b on b.CODIGO = c.CODCONTA
  left join TBPCONTAS x on x.CODIGO = c.CHAVE
 where c.MMAA = :competencia and c.RD = :rd and c.OE = 2 and c.TPLANCAMENTO = :tplancamento
   and c.CODCONTA in (select CODIGO from TBPCONTAS where GRUPO_CONTA in
                        )") +
                          gruposContaDaUnidade() + QStringLiteral(R"()
 order by c.CODIGO, c.ID)");

// 2018: one line per extra-budget account and kind of row.
const QString kSqlExtra2018 = QStringLiteral(R"(
select p.CONTABIL_PCASP, c.TPLANCAMENTO, sum(c.VALOR) VALOR, sum(c.VL_EMP) VALORBRUTO
  from TBPCONTAS p
  join TBCAIXA c on c.CHAVE = p.CODIGO
 where c.RD = :rd and c.OE = 2 and c.MMAA = :competencia
   and c.CODCONTA in (select CODIGO from TBPCONTAS where GRUPO_CONTA in
                        )") + gruposContaDaUnidade() +
                              QStringLiteral(R"()
 group by p.CONTABIL_PCASP, c.TPLANCAMENTO
 order by p.CONTABIL_PCASP, c.TPLANCAMENTO)");

// Transfers with another unit: the partner is a transfer account (kind 1
// to 89 with the partner's SAGRES code), the other side an account of the
// unit's work groups; :parceiroNaConta 1 when the partner is the account
// moved (CODCONTA), 0 when it is the counter account (CHAVE).
const QString kSqlTransferencias = QStringLiteral(R"(
select p.CODIGO, p.TRANSFERENCIA, p.UG_SAGRES, sum(c.VALOR) VALOR
  from TBCAIXA c
  join TBPCONTAS p on p.CODIGO = iif(:parceiroNaConta = 1, c.CODCONTA, c.CHAVE)
 where c.MMAA = :competencia and c.RD = 3 and c.TPLANCAMENTO = :tplancamento
   and p.TRANSFERENCIA > 0 and p.TRANSFERENCIA < 90 and p.UG_SAGRES is not null
   and iif(:parceiroNaConta = 1, c.CHAVE, c.CODCONTA) in
         (select CODIGO from TBPCONTAS where GRUPO_CONTA in
            )") + gruposContaDaUnidade() +
                                   QStringLiteral(R"()
 group by p.CODIGO, p.TRANSFERENCIA, p.UG_SAGRES
 order by p.CODIGO)");

enum class Movimento { Receita = 1, Despesa = 2 };
enum class Lancamento { Entrada = 1, Estorno = 2 };

void abrir(db::Query& q, const QString& sql, const ContextoSagres& c, const db::Params& outros)
{
    q.setSql(sql);
    q.bind(QStringLiteral("competencia"), c.competencia);
    q.bind(QStringLiteral("unidade"), c.unidadeGestora);
    q.bind(outros);
    q.open();
}

QString texto(const db::Query& q, const char* coluna)
{
    return q.field(QString::fromLatin1(coluna)).asString();
}

ValorFixo textoOuNada(const db::Query& q, const char* coluna)
{
    const db::Value& v = q.field(QString::fromLatin1(coluna));
    return v.isNull() ? ValorFixo{} : ValorFixo{v.asString()};
}

// A payment goes with the greater of its net and gross amounts; a receipt
// with its net amount.
Currency valorExtra(Movimento m, const Currency& valor, const Currency& bruto)
{
    return m == Movimento::Despesa && valor < bruto ? bruto : valor;
}

// The partner's code; the unit's own code stands for its other half (the
// first digit 1 and 2 swapped), as the court tells the two apart.
QString unidadeParceira(const QString& ugSagres, const QString& unidade)
{
    QString codigo = ugSagres.leftJustified(6, u' ');
    if (codigo != unidade)
        return codigo;
    if (unidade.startsWith(u'1'))
        codigo[0] = u'2';
    else if (unidade.startsWith(u'2'))
        codigo[0] = u'1';
    return codigo;
}

} // namespace

ResultadoSagres GeradorSagres::ReceitaOrcamentaria(const QString& local_sagres)
{
    ContadorSagres& contador = contadoresSagres().RecOrcamentaria;
    contador = {};
    return executar([&] {
        db::Query q(*c_.banco);
        abrir(q, kSqlReceitaOrcamentaria, c_, {{"versao", c_.versaoReceita}});
        ArquivoRegistros arquivo(local_sagres, codificacaoArquivo());
        MapaValores v{{QStringLiteral("UND_GESTORA"), c_.unidadeGestora},
                      {QStringLiteral("COMPETENCIA"), c_.competencia}};
        for (; !q.eof(); q.next()) {
            const Currency valor = q.field(QStringLiteral("VALOR")).asCurrency();
            for (const char* coluna : {"TPLANCAMENTO", "FT_EXERCICIO", "TPPAGO", "TIPO_LAN_REC"})
                v[QString::fromLatin1(coluna)] = textoOuNada(q, coluna);
            v[QStringLiteral("CODIGOSTN")] = texto(q, "NATUREZA").trimmed();
            v[QStringLiteral("VALOR")] = valor;
            arquivo.escrever(layoutReceitaOrcamentaria(), v);
            contador.somar(valor);
        }
        arquivo.concluir();
    });
}

ResultadoSagres GeradorSagres::escreverExtra(const QString& local_sagres, int rd, int tplancamento,
                                             ContadorSagres* contador)
{
    if (contador)
        *contador = {};
    return executar([&] {
        const Movimento m = Movimento(rd);
        const bool estorno = Lancamento(tplancamento) == Lancamento::Estorno;
        db::Query q(*c_.banco);
        abrir(q, kSqlExtra, c_, {{"rd", rd}, {"tplancamento", tplancamento}});
        ArquivoRegistros arquivo(local_sagres, codificacaoArquivo());
        MapaValores v{{QStringLiteral("UND_GESTORA"), c_.unidadeGestora}};
        const RecordLayout& layout = estorno ? layoutEstornoExtraOrcamentaria() : layoutExtraOrcamentaria2019();
        for (; !q.eof(); q.next()) {
            const Currency valor = valorExtra(m, q.field(QStringLiteral("VALOR")).asCurrency(),
                                              q.field(QStringLiteral("VL_EMP")).asCurrency());
            for (const char* coluna : {"ID", "ESTORNO_ID", "FORNECEDOR", "FT_EXERCICIO", "TPPAGO", "HISTORICO", "CONTA",
                                       "AGENCIA", "BANCO", "TIPO_CC", "CONTABIL_PCASP"})
                v[QString::fromLatin1(coluna)] = textoOuNada(q, coluna);
            v[QStringLiteral("CODIGO_SAGRES")] = textoOuNada(q, m == Movimento::Receita ? "SAGRESREC" : "SAGRESDESP");
            v[QStringLiteral("DATAMOV")] = q.field(QStringLiteral("DATAMOV")).asDate();
            v[QStringLiteral("VALOR")] = valor;
            arquivo.escrever(layout, v);
            if (contador)
                contador->somar(valor);
        }
        arquivo.concluir();
    });
}

ResultadoSagres GeradorSagres::escreverExtra2018(const QString& local_sagres, int rd, ContadorSagres& contador)
{
    contador = {};
    return executar([&] {
        const Movimento m = Movimento(rd);
        db::Query q(*c_.banco);
        abrir(q, kSqlExtra2018, c_, {{"rd", rd}});
        ArquivoRegistros arquivo(local_sagres, codificacaoArquivo());
        MapaValores v{{QStringLiteral("UND_GESTORA"), c_.unidadeGestora},
                      {QStringLiteral("COMPETENCIA"), c_.competencia}};
        for (; !q.eof(); q.next()) {
            const Currency valor = valorExtra(m, q.field(QStringLiteral("VALOR")).asCurrency(),
                                              q.field(QStringLiteral("VALORBRUTO")).asCurrency());
            v[QStringLiteral("CONTABIL_PCASP")] = textoOuNada(q, "CONTABIL_PCASP");
            v[QStringLiteral("TPLANCAMENTO")] = textoOuNada(q, "TPLANCAMENTO");
            v[QStringLiteral("VALOR")] = valor;
            arquivo.escrever(layoutExtraOrcamentaria2018(), v);
            // The total is that of the lines written, as in the later years.
            contador.somar(valor);
        }
        arquivo.concluir();
    });
}

ResultadoSagres GeradorSagres::ReceitaExtra(const QString& local_sagres)
{
    return escreverExtra(local_sagres, int(Movimento::Receita), int(Lancamento::Entrada), &contadoresSagres().RecExtra);
}

ResultadoSagres GeradorSagres::DespesaExtra(const QString& local_sagres)
{
    return escreverExtra(local_sagres, int(Movimento::Despesa), int(Lancamento::Entrada),
                         &contadoresSagres().DespExtra);
}

ResultadoSagres GeradorSagres::EstornoReceitaExtraOrcamentaria(const QString& local_sagres)
{
    return escreverExtra(local_sagres, int(Movimento::Receita), int(Lancamento::Estorno), nullptr);
}

ResultadoSagres GeradorSagres::EstornoDespesaExtraOrcamentaria(const QString& local_sagres)
{
    return escreverExtra(local_sagres, int(Movimento::Despesa), int(Lancamento::Estorno), nullptr);
}

ResultadoSagres GeradorSagres::TransfRecebida(const QString& local_sagres)
{
    return escreverTransferencias(local_sagres, true, true);
}

ResultadoSagres GeradorSagres::TransfConcedida(const QString& local_sagres)
{
    return escreverTransferencias(local_sagres, false, true);
}

ResultadoSagres GeradorSagres::escreverTransferencias(const QString& local_sagres, bool recebida, bool tipoNoEstorno)
{
    return executar([&] {
        ArquivoRegistros arquivo(local_sagres, codificacaoArquivo());
        MapaValores v{{QStringLiteral("UND_GESTORA"), c_.unidadeGestora}};
        // Received: the money comes from the partner's account (CODCONTA) and
        // its reversal goes back to it (CHAVE); granted the other way round.
        const struct {
            bool parceiroNaConta;
            Lancamento lancamento;
        } passos[] = {{recebida, Lancamento::Entrada}, {!recebida, Lancamento::Estorno}};
        for (const auto& passo : passos) {
            db::Query q(*c_.banco);
            abrir(q, kSqlTransferencias, c_,
                  {{"parceiroNaConta", passo.parceiroNaConta ? 1 : 0}, {"tplancamento", int(passo.lancamento)}});
            for (; !q.eof(); q.next()) {
                v[QStringLiteral("UG_PARCEIRA")] = unidadeParceira(texto(q, "UG_SAGRES"), c_.unidadeGestora);
                v[QStringLiteral("TRANSFERENCIA")] = passo.lancamento == Lancamento::Estorno && !tipoNoEstorno
                                                         ? QStringLiteral("0")
                                                         : texto(q, "TRANSFERENCIA");
                v[QStringLiteral("TPLANCAMENTO")] = QString::number(int(passo.lancamento));
                v[QStringLiteral("VALOR")] = q.field(QStringLiteral("VALOR")).asCurrency();
                arquivo.escrever(layoutTransferencia(), v);
            }
        }
        arquivo.concluir();
    });
}

} // namespace tavrin
