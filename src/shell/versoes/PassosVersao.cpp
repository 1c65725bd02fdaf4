// The step registry and what several steps share: the chart reload, the
// accounting-event rules and the fontes they insert.
#include "db/Query.h"
#include "shell/versoes/Passos.h"

#include <QRegularExpression>
#include <algorithm>

namespace tavrin {

std::map<int, PassoVersao>& PassosVersao()
{
    static std::map<int, PassoVersao> passos = [] {
        std::map<int, PassoVersao> p;
        versoes::registrarPassos01a10(p);
        versoes::registrarPassos11a15(p);
        versoes::registrarPassos16a33(p);
        versoes::registrarPassos34a59(p);
        versoes::registrarPassos60a74(p);
        versoes::registrarPassos75(p);
        versoes::registrarPassos76(p);
        versoes::registrarPassos77(p);
        versoes::registrarPassos78(p);
        versoes::registrarPassos79(p);
        versoes::registrarPassos80(p);
        versoes::registrarPassos81(p);
        versoes::registrarPassos82(p);
        versoes::registrarPassos83(p);
        versoes::registrarPassos84(p);
        versoes::registrarPassos85(p);
        versoes::registrarPassos86(p);
        versoes::registrarPassos87(p);
        versoes::registrarPassos88(p);
        versoes::registrarPassos89(p);
        versoes::registrarPassos90(p);
        versoes::registrarPassos91(p);
        versoes::registrarPassos92(p);
        versoes::registrarPassos93(p);
        versoes::registrarPassos94(p);
        versoes::registrarPassos95(p);
        versoes::registrarPassos96(p);
        versoes::registrarPassos97(p);
        versoes::registrarPassos98(p);
        versoes::registrarPassos99(p);
        versoes::registrarPassos100(p);
        versoes::registrarPassos101(p);
        versoes::registrarPassos102(p);
        versoes::registrarPassos103(p);
        versoes::registrarPassos104(p);
        versoes::registrarPassos105(p);
        return p;
    }();
    return passos;
}

namespace versoes {

namespace {

struct ChavePlano {
    const char* tabela;
    const char* coluna;
    const char* nome;
};

const ChavePlano kChavesBase[] = {
    {"TBBENS", "CONTABIL_PCASP", "FK_TBBENS_TBCONTABIL_PCASP"},
    {"TBOBRA", "CONTABIL_PCASP", "FK_TBOBRA_TBCONTABIL_PCASP"},
    {"TBPCONTAS", "CONTABIL_PCASP", "FK_TBPCONTAS_TBCONTABIL_PCASP"},
};
const ChavePlano kChaveDivida = {"TBDIVIDACONSOLIDADA", "CONTABIL_PCASP", "FK_TBDIVIDACONSOLIDADA_TBCONTAB"};
const ChavePlano kChaveJuros = {"TBJUROS_DIVIDA", "CONTABIL_PCASP", "FK_TBJUROS_DIVIDA_TBCONTABIL_PC"};
const ChavePlano kChavesEventos[] = {
    {"TBEVENTO_CONTABIL", "CONTA_CRED", "FK_TBEVENTO_CONTABIL_TBPCASPCRE"},
    {"TBEVENTO_CONTABIL", "CONTA_DEB", "FK_TBEVENTO_CONTABIL_TBPCASPDEB"},
};

// Accounts of the debt tables may not be empty: a code gone from the chart
// becomes the root account instead.
const QString kContaRaiz = QStringLiteral("100000000");

const QString kArquivoRegras = QStringLiteral("TBEVENTO_CONTABIL_PADRAO.sql");

struct RegraArquivo {
    int codigo = 0;
    int evento = 0;
    QByteArray debito, credito, referencia, datacad;
};

// The rules of the file, one insert a line.
std::vector<RegraArquivo> regrasDoArquivo(const QString& texto)
{
    static const QRegularExpression valores(QStringLiteral(
        R"(SELECT (\d+), (\d+), '(\d{9})', '(\d{9})', '(\d{1,10})', 'S', '(\d{4}-\d\d-\d\d)', 'IMPO' FROM)"));
    std::vector<RegraArquivo> regras;
    int numero = 0;
    for (const QString& linha : texto.split(u'\n')) {
        ++numero;
        if (linha.trimmed().isEmpty())
            continue;
        const QRegularExpressionMatch m = valores.match(linha);
        if (!m.hasMatch())
            throw FalhaPasso(QStringLiteral("%1, linha %2: regra fora do formato").arg(kArquivoRegras).arg(numero));
        regras.push_back({m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toLatin1(),
                          m.captured(4).toLatin1(), m.captured(5).toLatin1(), m.captured(6).toLatin1()});
    }
    return regras;
}

void inserirRegrasPadrao(Atualizador& a, db::Transaction& t, const std::vector<RegraArquivo>& regras)
{
    // Codes for the rules whose own code the year uses: above every code of
    // the year and of the file, so that no later rule of the file meets them.
    int proximo = a.valor(t, QStringLiteral("select coalesce(max(CODIGO), 0) from TBEVENTO_CONTABIL")).asInt();
    for (const RegraArquivo& r : regras)
        proximo = std::max(proximo, r.codigo);
    for (const RegraArquivo& r : regras) {
        const db::Params regra{{"evento", r.evento},
                               {"ref", QString::fromLatin1(r.referencia)},
                               {"deb", QString::fromLatin1(r.debito)},
                               {"cred", QString::fromLatin1(r.credito)}};
        if (a.valor(t,
                    QStringLiteral("select count(*) from TBEVENTO_CONTABIL where EVENTO = :evento and "
                                   "REFERENCIA = :ref and CONTA_DEB = :deb and CONTA_CRED = :cred"),
                    regra)
                .asInt() > 0)
            continue;
        if (a.valor(t,
                    QStringLiteral("select count(distinct CODIGO) from TBCONTABIL_PCASP where CODIGO in "
                                   "(:deb, :cred)"),
                    {{"deb", QString::fromLatin1(r.debito)}, {"cred", QString::fromLatin1(r.credito)}})
                .asInt() < (r.debito == r.credito ? 1 : 2))
            continue;
        int codigo = r.codigo;
        if (a.valor(t, QStringLiteral("select count(*) from TBEVENTO_CONTABIL where CODIGO = :c"), {{"c", codigo}})
                .asInt() > 0)
            codigo = ++proximo;
        inserirRegra(a, t,
                     {codigo, r.evento, r.debito.constData(), r.credito.constData(), r.referencia.constData(),
                      r.datacad.constData()});
    }
}

} // namespace

void recarregarPlano(Atualizador& a, const RecargaPlano& r)
{
    std::vector<ChavePlano> chaves(std::begin(kChavesBase), std::end(kChavesBase));
    std::vector<ChavePlano> naoNulas;
    if (r.comDivida)
        naoNulas.push_back(kChaveDivida);
    if (r.comJuros)
        naoNulas.push_back(kChaveJuros);

    auto todas = chaves;
    todas.insert(todas.end(), naoNulas.begin(), naoNulas.end());
    todas.insert(todas.end(), std::begin(kChavesEventos), std::end(kChavesEventos));
    for (const ChavePlano& c : todas)
        if (a.tabela(c.tabela))
            a.soltarRestricao(c.tabela, c.nome);

    a.dados([&](db::Transaction& t) {
        auto executar = [&](const QString& sql, const db::Params& p = {}) {
            if (r.tolerante)
                a.execTolerante(t, sql, p);
            else
                a.exec(t, sql, p);
        };
        executar(QStringLiteral("delete from TBCONTABIL_PCASP"));
        a.script(t, r.arquivo);
        for (const ChavePlano& c : chaves)
            executar(QStringLiteral("update %1 set %2 = null where %2 is not null and "
                                    "not exists (select 1 from TBCONTABIL_PCASP p where p.CODIGO = %1.%2)")
                         .arg(c.tabela, c.coluna));
        for (const ChavePlano& c : naoNulas)
            executar(QStringLiteral("update %1 set %2 = :raiz where "
                                    "not exists (select 1 from TBCONTABIL_PCASP p where p.CODIGO = %1.%2)")
                         .arg(c.tabela, c.coluna),
                     {{"raiz", kContaRaiz}});
        for (const RenomeacaoConta& n : r.renomeacoes)
            executar(QStringLiteral("update TBEVENTO_CONTABIL set %1 = :para where %1 = :de").arg(n.coluna),
                     {{"de", n.de}, {"para", n.para}});
    });

    chaves.insert(chaves.end(), naoNulas.begin(), naoNulas.end());
    chaves.insert(chaves.end(), std::begin(kChavesEventos), std::end(kChavesEventos));
    for (const ChavePlano& c : chaves) {
        const QString corpo = QStringLiteral("FOREIGN KEY (%1) REFERENCES TBCONTABIL_PCASP (CODIGO)").arg(c.coluna);
        if (r.tolerante) {
            if (!a.restricao(c.nome))
                a.tolerante(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 %3").arg(c.tabela, c.nome, corpo));
        } else {
            a.criarRestricao(c.tabela, c.nome, corpo);
        }
    }
}

const std::vector<RenomeacaoConta>& renomeacoes2020()
{
    static const std::vector<RenomeacaoConta> lista = {
        {"CONTA_DEB", "112330900", "112339900"},  {"CONTA_DEB", "342319901", "342319900"},
        {"CONTA_DEB", "355010000", "355110000"},  {"CONTA_DEB", "399910200", "399910000"},
        {"CONTA_CRED", "112330900", "112339900"}, {"CONTA_CRED", "423010100", "423110100"},
        {"CONTA_CRED", "449010000", "449110000"}, {"CONTA_CRED", "455010000", "455110000"},
        {"CONTA_CRED", "456010000", "456110000"}, {"CONTA_CRED", "491010100", "491110100"},
    };
    return lista;
}

void inserirRegra(Atualizador& a, db::Transaction& t, const RegraEvento& r)
{
    a.exec(t, QStringLiteral(R"(
insert into TBEVENTO_CONTABIL (CODIGO, EVENTO, CONTA_DEB, CONTA_CRED, REFERENCIA, PADRAO, DATACAD, OPERADOR)
values (:codigo, :evento, :deb, :cred, :ref, 'S', :datacad, 'IMPO'))"),
           {{"codigo", r.codigo},
            {"evento", r.evento},
            {"deb", r.debito},
            {"cred", r.credito},
            {"ref", r.referencia},
            {"datacad", QDate::fromString(QString::fromLatin1(r.datacad), Qt::ISODate)}});
}

void concluirComRegrasPadrao(Atualizador& a, int versao)
{
    const std::vector<RegraArquivo> regras = regrasDoArquivo(a.textoScript(kArquivoRegras));
    a.concluir(versao, [&](db::Transaction& t) { inserirRegrasPadrao(a, t, regras); });
}

void concluirComRegras(Atualizador& a, int versao, const std::vector<RegraEvento>& regras)
{
    std::vector<RegraArquivo> doPasso;
    for (const RegraEvento& r : regras)
        doPasso.push_back({r.codigo, r.evento, r.debito, r.credito, r.referencia, r.datacad});
    a.concluir(versao, [&](db::Transaction& t) { inserirRegrasPadrao(a, t, doPasso); });
}

void inserirFonte(Atualizador& a, db::Transaction& t, const FonteNova& f)
{
    a.exec(t, QStringLiteral(R"(
insert into TBFONTE (CODIGO, DESCR, DATACAD, OPERADOR, ATIVA, VERSAO)
values (:codigo, :descr, :datacad, :operador, :ativa, :versao))"),
           {{"codigo", f.codigo},
            {"descr", QString::fromUtf8(f.descr)},
            {"datacad", QDate::fromString(QString::fromLatin1(f.datacad), Qt::ISODate)},
            {"operador", f.operador},
            {"ativa", f.ativa},
            {"versao", f.versao}});
}

} // namespace versoes
} // namespace tavrin
