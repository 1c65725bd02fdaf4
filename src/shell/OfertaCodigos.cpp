#include "shell/OfertaCodigos.h"

using namespace Qt::StringLiterals;

namespace tavrin {

QString OfertaCodigos::condicaoSql(const QString& alias, bool comVinculo) const
{
    const QString prefixo = alias.isEmpty() ? QString() : alias + u'.';
    QStringList partes;
    for (const ExigenciaOferta& e : exigencias) {
        if (e.valores.isEmpty()) {
            partes << u"trim(coalesce(%1%2, '')) <> ''"_s.arg(prefixo, e.coluna);
            continue;
        }
        QStringList literais;
        for (const QString& v : e.valores)
            literais << u'\'' + v + u'\'';
        partes << (literais.size() == 1 ? u"%1%2 = %3"_s.arg(prefixo, e.coluna, literais.front())
                                        : u"%1%2 in (%3)"_s.arg(prefixo, e.coluna, literais.join(u", "_s)));
    }
    if (comVinculo && !colunaVinculo.isEmpty())
        partes << u"%1%2 = :vinculo"_s.arg(prefixo, colunaVinculo);
    return partes.join(u" and "_s);
}

QStringList OfertaCodigos::colunas() const
{
    QStringList r;
    for (const ExigenciaOferta& e : exigencias)
        r << e.coluna;
    if (!colunaVinculo.isEmpty())
        r << colunaVinculo;
    return r;
}

namespace {

QString textoColuna(const db::Params& linha, const QString& coluna)
{
    for (const auto& [nome, valor] : linha)
        if (nome.compare(coluna, Qt::CaseInsensitive) == 0)
            return valor.isNull() ? QString() : valor.asString().trimmed();
    return {};
}

} // namespace

bool OfertaCodigos::ofereceLinha(const db::Params& linha, const std::optional<db::Value>& vinculo) const
{
    for (const ExigenciaOferta& e : exigencias) {
        const QString texto = textoColuna(linha, e.coluna);
        if (e.valores.isEmpty() ? texto.isEmpty() : !e.valores.contains(texto))
            return false;
    }
    if (vinculo && !colunaVinculo.isEmpty() &&
        textoColuna(linha, colunaVinculo) != (vinculo->isNull() ? QString() : vinculo->asString().trimmed()))
        return false;
    return true;
}

const OfertaCodigos& ofertaContasBancarias()
{
    static const OfertaCodigos lista{u"TBPCONTAS"_s,
                                     u"CODIGO"_s,
                                     u"GRUPO_CONTA"_s,
                                     {{u"TIPOCONTA"_s, {u"1"_s}}, {u"CONTA"_s}, {u"CA"_s, {u"1"_s}}},
                                     u"as contas bancárias ativas do grupo de trabalho (tipo \"1 - Bancária\" do "
                                     u"Plano de Contas, com o número da conta e C/A ativa)"_s};
    return lista;
}

const OfertaCodigos& ofertaContasExtraorcamentarias()
{
    static const OfertaCodigos lista{u"TBPCONTAS"_s,
                                     u"CODIGO"_s,
                                     QString(),
                                     {{u"EXTRAORC"_s, {u"1"_s, u"2"_s, u"3"_s}}},
                                     u"as contas extraorçamentárias do Plano de Contas (Extraorçamentária de 1 a 3)"_s};
    return lista;
}

const OfertaCodigos& ofertaFontesDaConta()
{
    static const OfertaCodigos lista{
        u"TBTPPAGO"_s,
        u"TPPAGO"_s,
        u"PCONTAS"_s,
        {{u"ATIVA"_s, {u"S"_s}}},
        u"as fontes de recurso ativas da conta bancária (\"Fontes Utilizadas\" da conta no "
        u"Plano de Contas)"_s};
    return lista;
}

QString msgCodigoForaDaOferta(const QString& legenda, const QString& codigo, const OfertaCodigos& lista, bool existe)
{
    const QString falta = existe ? u"não está na lista do campo"_s : u"não está cadastrado"_s;
    return u"\"%1\": o código %2 %3; o campo oferece %4. Escolha um deles (F1)."_s.arg(legenda, codigo, falta,
                                                                                       lista.oferece);
}

} // namespace tavrin
